#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/Flow/GamePhase.h"
#include "framework/Singleton/SingletonMB.h"
#include "monetisation/Shop/DailyRewardData.h"
#include "monetisation/Shop/IAPData.h"
#include "platform/culture/DateTime.h"
#include "platform/culture/TimeSpan.h"
#include "platform/store/PurchaseStore.h"

class CurrencyData;
class IAPPopUpView;
class Player;
class ProgressionView;
class SaveManager;
class ShopView;
class StoryTellingManager;
class TrackerManager;
class WaitingView;

// The in-game shop over the phone's purchase store: matches the store's products with the
// packs, fills the shop screen, the offer pop-up and the HUD pack buttons with prices, runs
// purchases and hands out what a bought pack gives, keeps No-Ads and no-more-timed-bubbles,
// spends rewarded-video tickets, runs the daily free reward, catches up the VIP's daily
// rewards, and pushes timed offers (IAPManagerOffers.cpp).
class IAPManager : public SingletonMB<IAPManager> {
public:
    // --- Designer-set ---
    engine::Ref<CurrencyData> m_RVTicket;
    // One per planet, used cyclically.
    std::vector<engine::Ref<IAPData_Single>> m_NoAdsPacks;
    // One per planet, none beyond the list.
    std::vector<engine::Ref<IAPData_Single>> m_StarterPacks;
    std::vector<engine::Ref<IAPData_Single>> m_RVTicketsPacks;
    std::vector<engine::Ref<IAPData_Single>> m_MoneyPacks;
    // Replaces ticket slot 2 once No-Ads is owned.
    engine::Ref<IAPData_Single> m_RVTicketsPackNoAds;
    // Replace money slots 3 and 4 once No-Ads is owned.
    std::vector<engine::Ref<IAPData_Single>> m_MoneyPacksNoAds;
    std::vector<engine::Ref<IAPData_Bonus>> m_BonusPacks;
    engine::Ref<DailyRewardData> m_DailyRewardData;
    engine::Ref<IAPData_Subscription> m_SubscribePackData;
    engine::Ref<IAPData_Single> m_GoldenPack;
    // Seconds before the shop button is enabled after the tutorial.
    float m_TimeBeforeEnablingShop = 1.0f;
    // Seconds before a timed offer shows.
    float m_DelayToShowStarterPackPopUp = 1.0f;
    // At most this many days of VIP daily rewards are caught up at once.
    int32_t m_MaxSubscriptionCatchUpDays = 31;

    // --- Events ---
    // After a pack's rewards were handled.
    engine::Event<IAPData*> onPackBought;
    engine::Event<> onShopInitialized;
    engine::Event<bool> onShopOpened;
    engine::Event<> onDailyRewardClaimed;
    engine::Event<> onSubBought;

    static constexpr const char* c_NoAdPackName = "NoAd";
    static constexpr const char* c_NoMoreTimeBubblePackName = "NoMoreTimeBubble";
    static constexpr const char* c_BlockOwner = "IAPPopUp";

    // --- Shop ---
    bool IsInitialized() const { return m_Initialized; }
    void TryToBuy(IAPData* _PackBought);
    void OpenShop();
    void CloseShop();
    // The "NoAd" flag is set, or the VIP subscription is owned. Reads the save store, so
    // it answers also while no shop is loaded.
    static bool IsNoAdsBought();
    bool IsSubscribed();
    // Bubbles and repairs run their timers only while the pack removing them is not owned.
    static bool HasTimedBubble();
    void BoughtNoAd();
    void BoughtNoMoreTimedBubble(bool _FromBonusIAP);
    static bool HasRVTicket();
    static void UseRVTicket(const std::string& _TriggerName);
    void OnClaimDailyReward();
    platform::TimeSpan GetDailyRewardRemainingTime() const;
    bool IsDailyRewardClaimable() const;
    // The price text of a pack's product ("Error" when the store did not return it) and
    // its promotion base price ("" without a promotion).
    std::string GetPrice(const std::string& _BundleId);
    std::string GetPromoPrice(IAPData* _Pack);
    // The store product bound to a catalogue id (null when none).
    const platform::StoreProduct* FindStoreProduct(const std::string& _BundleId) const;
    // Binds catalogue ids to store products: the exact store id first, then a store id
    // ending with the catalogue id after a separator, then one holding it between
    // separators; the first in store order wins. Unbound ids are left out.
    static std::map<std::string, platform::StoreProduct> MatchProducts(
        const std::vector<std::string>& _CatalogueIds, const std::vector<platform::StoreProduct>& _Products);
    // Whole days of VIP daily rewards owed since the last grant, within [0, _MaxDays].
    // A date that is missing or unreadable owes none.
    static int32_t SubscriptionDaysOwed(const std::string& _LastGrantText, bool _HasLastGrant,
                                        platform::DateTime _Now, int32_t _MaxDays, bool& _Clamped);
    IAPData_Single* LevelStarterPack() const { return m_LevelStarterPack.Get(); }
    IAPData_Single* LevelNoAdsPack() const { return m_LevelNoAdsPack.Get(); }
    IAPData* PackTryingToBuy() const { return m_PackTryingToBuy.Get(); }
    // The tutorial is done: a timed offer and, after a while, the shop button.
    void OnTutoDone();

    // --- Offers ---
    void SetPendingIAPPopUp(const std::string& _TriggerName);
    void PromptStarterPackPopup(const std::string& _TriggerName);
    void PromptVIPPopup(const std::string& _TriggerName);
    void PromptNoAdsPopup(const std::string& _TriggerName);
    void PromptGoldenPopup(const std::string& _TriggerName);
    void PromptHCPopup(const std::string& _TriggerName);
    void ClosePopUp();
    bool TryToDisplayNoAdsPopup(const std::string& _TriggerName, std::function<void()> _OnPopupClosed);
    void TryToDisplayGoldenPopUp(const std::string& _FromGoal);
    platform::TimeSpan GetGoldenPackRemainingTime();
    const std::string& PendingPopUpTrigger() const { return m_PendingPopUpTrigger; }
    bool IsDisplayingPopUp() const { return m_IsDisplayingPopUp; }
    // Set while an offer or purchase pop-up is on screen; story dialogs wait for it.
    bool m_IsDisplayingPopUp = false;
    bool IsGoldenOfferAvailable() const { return m_GoldenOfferAvalaible; }
    bool HasPendingOffer() const { return m_PendingPopUpSequence.IsRunning(); }
    // Offer names of the caps.
    static constexpr const char* c_AllPacks = "AllPacks";
    static constexpr const char* c_StarterPack = "StarterPack";
    static constexpr const char* c_VIPPack = "VIPPack";
    static constexpr const char* c_HCPacks = "HCPacks";
    static constexpr const char* c_GoldenPackName = "GoldenPack";
    // Refuses when the limit is at least 1 and the stored count exceeds it; otherwise
    // accepts once more than the minimum minutes have passed since the last display.
    bool PassesCap(const std::string& _OfferName, int32_t _CountLimit, double _MinMinutes);

    void Awake() override;
    void Update() override;
    void OnDestroySpecific() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    enum class Offer { Starter, VIP, HC, Golden, NoAds };

    // Store events, on the main thread.
    void ConnectStore();
    void DisconnectStore();
    std::vector<platform::StoreCatalogueItem> BuildCatalogue() const;
    void InitializeStore();
    void OnGamePhaseChanged(GamePhase _Old, GamePhase _New);
    void OnLoading();
    void OnProductsRetrieved();
    void OnInitializationFailed(const platform::StorePurchaseError& _Error);
    void OnPurchaseInitiated();
    void OnPurchaseFinished();
    void OnPurchaseSucceeded(const platform::StorePurchase& _Purchase);
    void OnPurchaseFailed(const platform::StorePurchaseError& _Error, const platform::StoreProduct& _Product);
    void OnPurchaseDeferred(const std::string& _StoreId);
    // The pack sold under a store id, and the catalogue id it was bought by.
    IAPData* FindPackByStoreId(const std::string& _StoreId, std::string& _BundleId) const;
    IAPData* FindPackByBundleId(const std::string& _BundleId) const;
    void ForEachPack(const std::function<void(IAPData*)>& _Visit) const;
    void BuyPack(IAPData* _Pack, const std::string& _BundleId);
    engine::Routine RewardAnimations(engine::Ref<IAPData> _Pack);
    void RefreshViewsAfterPurchase();
    void FillShop();
    void ReplaceNoAdsDependentSlots();
    void RefreshRewardSpots();
    void SubscriptionCatchUp();
    engine::Routine EnableShopSequence();
    void ShowOfferButtonsAfterTuto();
    bool IsReportedPurchased(IAPData* _Pack) const;
    bool TutoDone() const;
    void RefreshDailyReward();
    void UpdateGolden();
    void HideWaitScreen();
    void SetBlocked(bool _Blocked);

    // Offers (IAPManagerOffers.cpp).
    void StartOffer(Offer _Offer, const std::string& _TriggerName);
    void StopPendingOffer();
    engine::Routine OfferSequence(Offer _Offer, std::string _TriggerName);
    engine::Routine NoAdsAfterStory(std::string _TriggerName);
    bool IsCalmMoment() const;
    void Prompt(Offer _Offer, const std::string& _TriggerName);
    void EndGoldenOffer();
    void StampOffer(const std::string& _OfferName, bool _Count);

    bool m_Initialized = false;
    std::string m_PackTryingToBuyId;
    engine::Ref<IAPData> m_PackTryingToBuy;
    std::map<std::string, platform::StoreProduct> m_StoreProducts;
    engine::Ref<IAPData_Single> m_LevelStarterPack;
    engine::Ref<IAPData_Single> m_LevelNoAdsPack;
    bool m_IsDailyRewardClaimable = false;
    bool m_HasDailyRewardState = false;
    bool m_ContentValid = true;

    engine::RoutineHandle m_PendingPopUpSequence;
    std::string m_PendingPopUpTrigger = "None";
    std::function<void()> m_OnNoAdsPopupClosedCallback;
    bool m_GoldenOfferAvalaible = false;
    bool m_HoldsBlock = false;

    engine::Ref<ProgressionView> m_ProgressionView;
    engine::Ref<StoryTellingManager> m_StoryManager;
    engine::Ref<TrackerManager> m_Tracker;
    engine::Ref<IAPPopUpView> m_IAPPopUpView;
    engine::Ref<SaveManager> m_SaveManager;
    engine::Ref<ShopView> m_ShopView;
    engine::Ref<Player> m_Player;
    engine::Ref<WaitingView> m_WaitingView;

    std::shared_ptr<platform::PurchaseStore> m_Store;
    // Cleared at destruction: store events posted to the main thread find it gone.
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
    std::vector<std::function<void()>> m_StoreUnsubscribers;
    engine::Subscription m_PhaseListener;
};
