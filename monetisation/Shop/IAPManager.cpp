/*
 * Runs the in-app shop: binds configured packs to store products, draws offers and prices, and
 * turns purchases into rewards. Loading picks the level's packs and draws an inactive shop; once
 * every catalogue id has its product, m_Initialized is set, FillShop draws the real one and
 * TryToBuy accepts purchases. Store callbacks move to the main thread, where a success is granted,
 * saved and then confirmed, in that order. Daily rewards, the VIP catch-up and the golden offer
 * run beside this, driven by saved dates.
 */
#include "monetisation/Shop/IAPManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistration.h"
#include "framework/Flow/FSMManager.h"
#include "framework/Save/SaveManager.h"
#include "gameplay/missions/StoryTellingManager.h"
#include "gameplay/missions/TrackerManager.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/PlayerStack.h"
#include "monetisation/Ads/AdManager.h"
#include "platform/culture/Number.h"
#include "platform/tasks/MainThreadContext.h"
#include "ui/Views/IAPPopUpView.h"
#include "ui/Views/ProgressionView.h"
#include "ui/Views/ShopView.h"
#include "ui/Views/WaitingView.h"

namespace {

// Followed by the transaction id, so "T1" is saved as "IAP_Transaction_T1". Changing the prefix
// would hide earlier grants, and a purchase delivered again would be granted twice.
constexpr const char* c_TransactionPrefix = "IAP_Transaction_";

}  // namespace

// ---------------------------------------------------------------------------------------
// Creation and the store's events

void IAPManager::Awake() {
    // The views and the save are looked up before the phase and store subscriptions below, whose
    // handlers use them.
    m_ProgressionView = SingletonMB<ProgressionView>::Instance();
    m_StoryManager = SingletonMB<StoryTellingManager>::Instance();
    m_Tracker = SingletonMB<TrackerManager>::Instance();
    m_IAPPopUpView = SingletonMB<IAPPopUpView>::Instance();
    m_SaveManager = SingletonMB<SaveManager>::Instance();
    m_ShopView = SingletonMB<ShopView>::Instance();
    m_Player = SingletonMB<Player>::Instance();
    m_WaitingView = SingletonMB<WaitingView>::Instance();
    m_PhaseListener =
        FSMManager::onGamePhaseChanged.Subscribe([this](GamePhase _Old, GamePhase _New) { OnGamePhaseChanged(_Old, _New); });
    ConnectStore();
}

void IAPManager::OnDestroySpecific() {
    *m_Alive = false;
    m_PhaseListener = engine::Subscription();
    DisconnectStore();
    // A hold taken by this manager would otherwise outlive it and leave the player blocked.
    if (m_HoldsBlock) SetBlocked(false);
}

namespace {

// Runs store work on the main thread while its manager lives. Off the main thread only the
// shared flag's owner is copied: the flag is read on the main thread alone.
template <class F>
void RunOnMainThread(const std::shared_ptr<bool>& _Alive, F _Work) {
    // On the main thread the work runs inside the store's own call, before that call returns.
    // TryToBuy has to allow for this.
    if (platform::MainThreadContext::IsMainThread()) {
        if (*_Alive) _Work();
        return;
    }
    // The posted work owns a share of the flag, so the flag can still be read after the manager is
    // destroyed.
    platform::MainThreadContext::Instance().Post([_Alive, _Work]() mutable {
        if (*_Alive) _Work();
    });
}

}  // namespace

void IAPManager::ConnectStore() {
    m_Store = platform::PurchaseStore::Instance();
    platform::PurchaseStore* store = m_Store.get();
    // Without a store m_Store stays null and the shop is never filled; the other methods test for
    // it.
    if (!store) return;
    // The store may call back from its own thread: every handler copies what it needs and
    // runs on the main thread, and only while this manager lives.
    auto add = [this](auto& _Callback, auto _Handler) {
        const uint64_t token = _Callback.Add(std::move(_Handler));
        // Each entry refers to a callback list inside the store, so these must run while the store
        // is still held.
        m_StoreUnsubscribers.push_back([&_Callback, token] { _Callback.Remove(token); });
    };
    std::shared_ptr<bool> alive = m_Alive;
    add(store->InitializationFailed, [this, alive](const platform::StorePurchaseError& _Error) {
        RunOnMainThread(alive, [this, _Error] { OnInitializationFailed(_Error); });
    });
    add(store->ProductsRetrieved, [this, alive] { RunOnMainThread(alive, [this] { OnProductsRetrieved(); }); });
    add(store->PurchaseInitiated,
        [this, alive](const std::string&) { RunOnMainThread(alive, [this] { OnPurchaseInitiated(); }); });
    add(store->PurchaseFinished,
        [this, alive](const std::string&) { RunOnMainThread(alive, [this] { OnPurchaseFinished(); }); });
    add(store->PurchaseSucceeded, [this, alive](const platform::StorePurchase& _Purchase) {
        RunOnMainThread(alive, [this, _Purchase] { OnPurchaseSucceeded(_Purchase); });
    });
    add(store->PurchaseFailed,
        [this, alive](const platform::StorePurchaseError& _Error, const platform::StoreProduct& _Product) {
            RunOnMainThread(alive, [this, _Error, _Product] { OnPurchaseFailed(_Error, _Product); });
        });
    add(store->PurchaseDeferred, [this, alive](const std::string& _StoreId) {
        RunOnMainThread(alive, [this, _StoreId] { OnPurchaseDeferred(_StoreId); });
    });
}

void IAPManager::DisconnectStore() {
    // Handlers are removed before m_Store is released, because the entries point into the store.
    for (auto& unsubscribe : m_StoreUnsubscribers) unsubscribe();
    m_StoreUnsubscribers.clear();
    m_Store.reset();
}

// The order is part of the behaviour: FindPackByBundleId keeps the first match, so when two lists
// carry the same id the earlier list wins. Empty entries are skipped, and visitors may use the
// pointer without a check.
void IAPManager::ForEachPack(const std::function<void(IAPData*)>& _Visit) const {
    auto list = [&](const auto& _Packs) {
        for (const auto& pack : _Packs)
            if (pack) _Visit(pack.Get());
    };
    list(m_NoAdsPacks);
    list(m_StarterPacks);
    list(m_RVTicketsPacks);
    list(m_MoneyPacks);
    list(m_MoneyPacksNoAds);
    list(m_BonusPacks);
    if (m_RVTicketsPackNoAds) _Visit(m_RVTicketsPackNoAds.Get());
    if (m_GoldenPack) _Visit(m_GoldenPack.Get());
    if (m_SubscribePackData) _Visit(m_SubscribePackData.Get());
}

std::vector<platform::StoreCatalogueItem> IAPManager::BuildCatalogue() const {
    std::vector<platform::StoreCatalogueItem> catalogue;
    auto add = [&](const std::string& _Id, platform::StoreProductType _Type) {
        // An id is listed once and keeps the type it was first added with. If a ticket pack and a
        // starter pack shared an id, it would stay Consumable, because tickets are added first.
        if (_Id.empty()) return;
        for (const auto& item : catalogue)
            if (item.ProductId == _Id) return;
        catalogue.push_back({_Id, _Type});
    };
    using Type = platform::StoreProductType;
    for (const auto& pack : m_RVTicketsPacks)
        if (pack) add(pack->m_BundleID, Type::Consumable);
    if (m_RVTicketsPackNoAds) add(m_RVTicketsPackNoAds->m_BundleID, Type::Consumable);
    for (const auto& pack : m_MoneyPacks)
        if (pack) add(pack->m_BundleID, Type::Consumable);
    for (const auto& pack : m_MoneyPacksNoAds)
        if (pack) add(pack->m_BundleID, Type::Consumable);
    for (const auto& pack : m_StarterPacks)
        if (pack) add(pack->m_BundleID, Type::NonConsumable);
    for (const auto& pack : m_NoAdsPacks)
        if (pack) add(pack->m_BundleID, Type::NonConsumable);
    if (m_GoldenPack) add(m_GoldenPack->m_BundleID, Type::NonConsumable);
    // Bonus packs are the one group whose type depends on the asset: sold once they are
    // NonConsumable, otherwise Consumable.
    for (const auto& pack : m_BonusPacks)
        if (pack) add(pack->m_BundleID, pack->m_CanOnlyBeBoughtOnce ? Type::NonConsumable : Type::Consumable);
    // A subscription is listed by its options; the pack's own m_BundleID is not added here.
    if (m_SubscribePackData)
        for (const auto& option : m_SubscribePackData->m_SubData) add(option.m_BundleId, Type::Subscription);
    return catalogue;
}

void IAPManager::InitializeStore() {
    if (m_Store) m_Store->Initialize(BuildCatalogue());
}

void IAPManager::OnInitializationFailed(const platform::StorePurchaseError& _Error) {
    engine::Debug::LogError("[IAPManager] Store initialization failed");
    (void)_Error;
}

// ---------------------------------------------------------------------------------------
// Phases

bool IAPManager::TutoDone() const {
    SaveManager* save = m_SaveManager.Get();
    return save && save->IsTutoDone();
}

void IAPManager::OnGamePhaseChanged(GamePhase _Old, GamePhase _New) {
    (void)_Old;
    // Loading rebuilds the shop for the level to come, so level packs, buttons and the daily state
    // are chosen afresh each time.
    if (_New == GamePhase::LOADING) OnLoading();
    if (_New == GamePhase::LAUNCH)
        if (SaveManager* save = m_SaveManager.Get()) save->ResetNbPopUpDisplayedNb(c_StarterPack);
}

void IAPManager::OnLoading() {
    m_PendingPopUpTrigger = "None";
    SaveManager* save = m_SaveManager.Get();
    // Levels count from 1 and the lists from 0. Without a save, level 1 is assumed.
    const int32_t index = (save ? save->GetLevel() : 1) - 1;
    m_LevelStarterPack = nullptr;
    m_LevelNoAdsPack = nullptr;
    // Starter packs do not wrap: with 3 packs, level 4 gives index 3 and has no starter offer.
    if (index >= 0 && index < static_cast<int32_t>(m_StarterPacks.size()))
        m_LevelStarterPack = m_StarterPacks[static_cast<size_t>(index)].Get();
    if (m_NoAdsPacks.empty()) {
        engine::Debug::LogError("[IAPManager] No No-Ads pack: the shop sells no No-Ads on any planet");
    } else {
        const auto count = static_cast<int32_t>(m_NoAdsPacks.size());
        // No-Ads packs do wrap: with 3 packs, level 5 gives index 4 and 4 % 3 = 1, the second
        // pack. The max keeps a level below 1 on the first pack.
        m_LevelNoAdsPack = m_NoAdsPacks[static_cast<size_t>(((std::max(index, 0) % count) + count) % count)].Get();
    }
    ProgressionView* hud = m_ProgressionView.Get();
    if (hud) {
        if (IAPData_Single* pack = m_LevelNoAdsPack.Get(); pack && pack->m_HasPopUpUI)
            hud->SetNoAdsPopUpUI(pack->m_PopUpPackUI.Get());
        if (IAPData_Single* pack = m_LevelStarterPack.Get(); pack && pack->m_HasPopUpUI)
            hud->SetStarterPackPopUpUI(pack->m_PopUpPackUI.Get());
    }

    // The inactive look until the store answers.
    if (hud) hud->ChangeGoldenPackVisibleState(false);
    if (ShopView* shop = m_ShopView.Get()) {
        // "0" stands in for the price until FillShop draws the same slots with store prices.
        for (size_t i = 0; i < m_RVTicketsPacks.size(); ++i)
            shop->InitTicketsPack(m_RVTicketsPacks[i].Get(), "0", static_cast<int32_t>(i), "");
        for (size_t i = 0; i < m_MoneyPacks.size(); ++i)
            shop->InitMoneyPack(m_MoneyPacks[i].Get(), "0", static_cast<int32_t>(i), "");
        shop->SetShopActive(false);
    }
    if (IAPPopUpView* popUp = m_IAPPopUpView.Get()) popUp->ChangeVIPButtonEnableState(false);
    if (hud) {
        hud->ChangeNoAdsButtonVisibleState(false);
        hud->ChangeStarterPackButtonVisibleState(false);
        hud->ChangeVIPPackButtonVisibleState(false);
        hud->ChangeGoldenPackVisibleState(false);
        hud->ChangeShopButtonEnabledState(TutoDone());
    }
    // Forgets what the HUD was last told, so the next refresh sends the state even if it has not
    // changed.
    m_HasDailyRewardState = false;
    // The result gates IsDailyRewardClaimable, so a cycle that fails validation is never offered.
    // No daily data at all counts as valid.
    m_ContentValid = !m_DailyRewardData || m_DailyRewardData->Validate();
    RefreshDailyReward();

    // A store that is already initialized keeps its products, which are bound again at once.
    // Otherwise the answer comes later through ProductsRetrieved.
    if (m_Store && m_Store->IsInitialized()) {
        OnProductsRetrieved();
    } else {
        InitializeStore();
    }
    if (ShopView* shop = m_ShopView.Get(); shop && m_DailyRewardData) shop->InitDailyRewards(m_DailyRewardData.Get());
    // The call above could update the HUD, but the shop's daily entries have only now been set up.
    // They take the state here if the shop is visible.
    RefreshDailyReward();
}

// ---------------------------------------------------------------------------------------
// Products

namespace {

// Letters, digits and underscores continue an id; a dot or a dash ends it. The cast is needed
// because isalnum is undefined for negative char values.
bool IsIdChar(char _C) { return std::isalnum(static_cast<unsigned char>(_C)) != 0 || _C == '_'; }

}  // namespace

// Binds each configured id to the product that fits it best, as a store id may carry more than the
// configured one. An exact match beats one at the end, which beats one elsewhere. For "gold",
// "com.game.gold" is an end match, "gold.v2" an inside match, and "com.game.goldpack" none, since
// the id runs on. Ids without a product are left out of the result.
std::map<std::string, platform::StoreProduct> IAPManager::MatchProducts(
    const std::vector<std::string>& _CatalogueIds, const std::vector<platform::StoreProduct>& _Products) {
    std::map<std::string, platform::StoreProduct> matched;
    for (const std::string& id : _CatalogueIds) {
        if (id.empty()) continue;
        const platform::StoreProduct* exact = nullptr;
        const platform::StoreProduct* suffix = nullptr;
        const platform::StoreProduct* inside = nullptr;
        for (const platform::StoreProduct& product : _Products) {
            const std::string& storeId = product.StoreId;
            if (storeId == id) {
                exact = &product;
                break;
            }
            // Continues past a poor hit, since a later one may be clean: in "goldpack.gold" the
            // first "gold" runs on into "pack" and the second stands alone.
            for (size_t at = storeId.find(id); at != std::string::npos; at = storeId.find(id, at + 1)) {
                const size_t end = at + id.size();
                const bool startsClean = at == 0 || !IsIdChar(storeId[at - 1]);
                const bool endsClean = end == storeId.size() || !IsIdChar(storeId[end]);
                if (!startsClean || !endsClean) continue;
                // Within a rank the first product in the list is kept. The scan still goes on,
                // because an exact match may follow.
                if (end == storeId.size() && !suffix) suffix = &product;
                if (!inside) inside = &product;
            }
        }
        const platform::StoreProduct* chosen = exact ? exact : suffix ? suffix : inside;
        if (chosen) matched.emplace(id, *chosen);
    }
    return matched;
}

void IAPManager::OnProductsRetrieved() {
    if (!m_Store) return;
    std::vector<std::string> ids;
    for (const platform::StoreCatalogueItem& item : m_Store->Catalogue()) ids.push_back(item.ProductId);
    std::vector<platform::StoreProduct> products = m_Store->Products();
    // What the store hands back is outside input: a product without a store id binds nothing.
    std::erase_if(products, [](const platform::StoreProduct& _Product) {
        if (!_Product.StoreId.empty()) return false;
        engine::Debug::LogWarning("[IAPManager] The store returned a product without an id");
        return true;
    });
    // Replaces the whole map, so pointers taken earlier from FindStoreProduct no longer hold.
    m_StoreProducts = MatchProducts(ids, products);
    std::string missing;
    int32_t missingCount = 0;
    for (const std::string& id : ids) {
        if (m_StoreProducts.count(id) != 0) continue;
        ++missingCount;
        missing += id + " | ";
    }
    // Binding is all or nothing: with one id missing, the shop is not filled and no event is
    // raised. m_Initialized is left as it was, so a success from an earlier load still stands.
    if (missingCount > 0) {
        engine::Debug::LogError("[IAPManager] Missing " + std::to_string(missingCount) +
                                " products, try to fetch them again " + missing);
        engine::Debug::LogError("[IAPManager] Shop init failed due to fetch issue");
        return;
    }
    // Set before FillShop, because ReplaceNoAdsDependentSlots does nothing until it is true.
    m_Initialized = true;
    // Owed VIP rewards are given before the shop is drawn, so the reward states FillShop refreshes
    // already include them.
    if (IsSubscribed()) SubscriptionCatchUp();
    FillShop();
    onShopInitialized.Invoke();
}

// The pointer belongs to m_StoreProducts and lasts until the products are bound again. Callers use
// it at once or copy what they need.
const platform::StoreProduct* IAPManager::FindStoreProduct(const std::string& _BundleId) const {
    auto it = m_StoreProducts.find(_BundleId);
    return it != m_StoreProducts.end() ? &it->second : nullptr;
}

std::string IAPManager::GetPrice(const std::string& _BundleId) {
    if (const platform::StoreProduct* product = FindStoreProduct(_BundleId)) return product->LocalizedPriceText;
    engine::Debug::LogError("[IAPManager] Couldn't find product with id " + _BundleId);
    // Callers show the result as the price, so an unknown id appears as this word on the button.
    return "Error";
}

std::string IAPManager::GetPromoPrice(IAPData* _Pack) {
    if (!_Pack || !_Pack->m_HasPromo) return {};
    const platform::StoreProduct* product = FindStoreProduct(_Pack->m_BundleID);
    if (!product) return {};
    // At 100 percent the division below would be by zero, and above 100 the base price would turn
    // negative.
    if (_Pack->m_Percent <= 0 || _Pack->m_Percent >= 100) {
        engine::Debug::LogError("[IAPManager] " + _Pack->Name() + ": a promotion needs a percent between 1 and 99, not " +
                                std::to_string(_Pack->m_Percent));
        return {};
    }
    if (!std::isfinite(product->Price) || product->Price < 0.0) return {};
    // Works back from the price paid to the price before the discount: 6.00 at 40 percent off is
    // 6.00 / 0.6 = 10.00. The text carries two decimals and no currency sign.
    const double base = product->Price / (1.0 - static_cast<double>(_Pack->m_Percent) / 100.0);
    return platform::Number::ToString(base, "F2");
}

bool IAPManager::IsReportedPurchased(IAPData* _Pack) const {
    if (!_Pack) return false;
    const platform::StoreProduct* product = FindStoreProduct(_Pack->m_BundleID);
    // This is the store's view as of the last binding; a purchase made since then shows up in the
    // save flags instead.
    return product && product->AlreadyPurchased;
}

// ---------------------------------------------------------------------------------------
// Filling the shop

void IAPManager::FillShop() {
    // HUD buttons wait for the tutorial, while the shop and the pop-up are filled regardless.
    // After the tutorial, EnableShopSequence brings the buttons in.
    const bool tuto = TutoDone();
    ProgressionView* hud = m_ProgressionView.Get();
    ShopView* shop = m_ShopView.Get();
    IAPPopUpView* popUp = m_IAPPopUpView.Get();
    if (tuto && hud) hud->ChangeShopButtonEnabledState(true);

    if (IAPData_Single* golden = m_GoldenPack.Get(); golden && !IsReportedPurchased(golden)) {
        if (popUp) popUp->InitGoldenPack(golden, GetPrice(golden->m_BundleID), GetPromoPrice(golden));
        // The pop-up is prepared even when the offer's time is up. The HUD button and the flag
        // that makes Update call UpdateGolden need time left.
        if (GetGoldenPackRemainingTime() > platform::TimeSpan::Zero()) {
            m_GoldenOfferAvalaible = true;
            if (hud) hud->ChangeGoldenPackVisibleState(true);
        }
    }

    bool starterShown = false;
    if (IAPData_Single* starter = m_LevelStarterPack.Get(); starter && !IsReportedPurchased(starter)) {
        // Remembered for the VIP button further down, which gives way to the starter pack's.
        starterShown = tuto;
        if (hud && tuto) hud->ChangeStarterPackButtonVisibleState(true);
        const std::string price = GetPrice(starter->m_BundleID);
        const std::string promo = GetPromoPrice(starter);
        if (shop) shop->InitStarterPack(starter, price, promo);
        if (popUp) popUp->InitStarterPack(starter, price, promo);
    } else {
        if (shop) shop->DisableStarterPack();
        if (hud) hud->ChangeStarterPackButtonVisibleState(false);
    }

    IAPData_Single* noAds = m_LevelNoAdsPack.Get();
    // A subscription counts as No-Ads too, so a VIP player is not offered the separate pack.
    if (!noAds || IsNoAdsBought()) {
        if (shop) shop->DisableNoAdsPack();
        if (hud) hud->ChangeNoAdsButtonVisibleState(false);
    } else {
        if (hud && tuto) hud->ChangeNoAdsButtonVisibleState(true);
        const std::string price = GetPrice(noAds->m_BundleID);
        const std::string promo = GetPromoPrice(noAds);
        if (shop) shop->InitNoAdsPack(noAds, price, promo);
        if (popUp) popUp->InitNoAdPack(noAds, price, promo);
    }

    if (IsSubscribed()) {
        ReplaceNoAdsDependentSlots();
        if (shop) shop->DisableVIPPack();
        if (hud) hud->ChangeVIPPackButtonVisibleState(false);
    } else if (IAPData_Subscription* vip = m_SubscribePackData.Get()) {
        std::vector<std::string> prices;
        // Prices go in m_SubData order, one for each option, so the pop-up can pair them by
        // position.
        for (const auto& option : vip->m_SubData) prices.push_back(GetPrice(option.m_BundleId));
        if (popUp) popUp->InitVIPPack(vip, prices);
        if (hud) hud->ChangeVIPPackButtonVisibleState(tuto && !starterShown);
    }

    // The list index is also the slot number. An empty entry leaves its slot alone and does not
    // shift the packs after it.
    for (size_t i = 0; i < m_RVTicketsPacks.size(); ++i) {
        IAPData_Single* pack = m_RVTicketsPacks[i].Get();
        if (!pack) continue;
        const std::string price = GetPrice(pack->m_BundleID);
        if (shop) shop->InitTicketsPack(pack, price, static_cast<int32_t>(i), GetPromoPrice(pack));
        if (popUp) popUp->InitHCPack(static_cast<int32_t>(i), pack, price);
    }
    for (size_t i = 0; i < m_MoneyPacks.size(); ++i) {
        IAPData_Single* pack = m_MoneyPacks[i].Get();
        if (pack && shop) shop->InitMoneyPack(pack, GetPrice(pack->m_BundleID), static_cast<int32_t>(i), GetPromoPrice(pack));
    }
    if (shop) shop->SetShopActive(true);
    // Must come after the two loops, which have just put the ordinary packs back into the slots
    // this replaces. The earlier call for subscribers is overwritten by them.
    if (IsNoAdsBought()) ReplaceNoAdsDependentSlots();
    if (shop) shop->RefreshRewards();
}

void IAPManager::ReplaceNoAdsDependentSlots() {
    if (!m_Initialized) return;
    ShopView* shop = m_ShopView.Get();
    if (!shop) return;
    // Puts the No-Ads variants over fixed slots: index 2 of the tickets and indexes 3 and 4 of the
    // money packs. Variants beyond the second money pack are ignored, and an empty entry keeps the
    // pack already shown.
    if (IAPData_Single* pack = m_RVTicketsPackNoAds.Get())
        shop->InitTicketsPack(pack, GetPrice(pack->m_BundleID), 2, GetPromoPrice(pack));
    for (size_t i = 0; i < m_MoneyPacksNoAds.size() && i < 2; ++i)
        if (IAPData_Single* pack = m_MoneyPacksNoAds[i].Get())
            shop->InitMoneyPack(pack, GetPrice(pack->m_BundleID), static_cast<int32_t>(3 + i), GetPromoPrice(pack));
}

void IAPManager::RefreshRewardSpots() {
    if (ShopView* shop = m_ShopView.Get()) shop->RefreshRewards();
    if (IAPPopUpView* popUp = m_IAPPopUpView.Get()) popUp->RefreshRewards();
}

// ---------------------------------------------------------------------------------------
// Account-wide states

bool IAPManager::IsNoAdsBought() {
    SaveManager* save = SaveManager::Instance();
    // The save flag answers first and works without a manager; the subscription check needs one.
    if (save && save->PackHasBeenBought(c_NoAdPackName)) return true;
    IAPManager* shop = Instance();
    return shop && shop->IsSubscribed();
}

bool IAPManager::IsSubscribed() {
    IAPData_Subscription* vip = m_SubscribePackData.Get();
    // Answers from the saved option flags and not from the store, so it works before any product
    // is bound.
    return vip && vip->IsIAPTaken();
}

bool IAPManager::HasTimedBubble() {
    SaveManager* save = SaveManager::Instance();
    // Without a save nothing can have been bought, so the bubble counts as timed.
    return save == nullptr || !save->PackHasBeenBought(c_NoMoreTimeBubblePackName);
}

void IAPManager::BoughtNoAd() {
    SaveManager* save = m_SaveManager.Get();
    // A repeated call ends here, so the slots are replaced and the flag is written once.
    if (!save || save->PackHasBeenBought(c_NoAdPackName)) return;
    ReplaceNoAdsDependentSlots();
    save->BoughtAPack(c_NoAdPackName);
}

void IAPManager::BoughtNoMoreTimedBubble(bool _FromBonusIAP) {
    SaveManager* save = m_SaveManager.Get();
    if (!save || save->PackHasBeenBought(c_NoMoreTimeBubblePackName)) return;
    save->BoughtAPack(c_NoMoreTimeBubblePackName);
    if (_FromBonusIAP)
        if (IAPPopUpView* popUp = m_IAPPopUpView.Get()) popUp->RefreshGoldenPackReward();
}

bool IAPManager::HasRVTicket() {
    Player* player = SingletonMB<Player>::Instance();
    PlayerStack* stack = player ? player->m_Stack.Get() : nullptr;
    // A missing player, stack or ticket currency counts as no ticket, which sends RVBonus on to
    // the video.
    return stack && stack->m_RVTicketData && stack->GetCurrencyCount(stack->m_RVTicketData.Get()) >= 1;
}

void IAPManager::UseRVTicket(const std::string& _TriggerName) {
    Player* player = SingletonMB<Player>::Instance();
    PlayerStack* stack = player ? player->m_Stack.Get() : nullptr;
    if (!stack || !stack->m_RVTicketData) return;
    // The count is not checked here; callers ask HasRVTicket first, as RVBonus::OnButton does.
    stack->SpendCurrency(stack->m_RVTicketData.Get(), 1);
    if (TrackerManager* tracker = SingletonMB<TrackerManager>::Instance()) tracker->UseRVTicket(_TriggerName);
}

// ---------------------------------------------------------------------------------------
// Purchases

void IAPManager::TryToBuy(IAPData* _PackBought) {
    // One purchase at a time: m_PackTryingToBuy stays set until a matching success, a failure or a
    // deferral clears it, and presses in between are ignored.
    if (!m_Initialized || m_PackTryingToBuy || !_PackBought || !m_Store) return;
    const platform::StoreProduct* product = FindStoreProduct(_PackBought->m_BundleID);
    if (!product) {
        engine::Debug::LogError("[IAPManager] Couldn't find product with id " + _PackBought->m_BundleID);
        return;
    }
    // Stored before Purchase, because a store that answers on the main thread runs its handler
    // inside that call.
    m_PackTryingToBuy = _PackBought;
    m_PackTryingToBuyId = _PackBought->m_BundleID;
    // Copied, as a handler run during Purchase could rebuild m_StoreProducts and free the product.
    const std::string storeId = product->StoreId;
    m_Store->Purchase(storeId);
}

void IAPManager::OnPurchaseInitiated() {
    if (WaitingView* wait = m_WaitingView.Get()) wait->Show();
}

void IAPManager::OnPurchaseFinished() { HideWaitScreen(); }

void IAPManager::HideWaitScreen() {
    if (WaitingView* wait = m_WaitingView.Get(); wait && wait->IsVisible()) wait->Hide();
}

IAPData* IAPManager::FindPackByBundleId(const std::string& _BundleId) const {
    IAPData* found = nullptr;
    ForEachPack([&](IAPData* _Pack) {
        // ForEachPack cannot be stopped, so later packs are passed over once one is found.
        if (found) return;
        if (_Pack->m_BundleID == _BundleId) found = _Pack;
        // A subscription is also found by the id of any of its options, which are the ids the
        // catalogue lists for it.
        if (auto* vip = dynamic_cast<IAPData_Subscription*>(_Pack); vip && vip->FindOption(_BundleId)) found = vip;
    });
    return found;
}

// Finds the pack for a paid product. _BundleId receives the configured id that matched, which for
// a subscription tells which option was bought; BuyPack hands it to OnIAPTaken.
IAPData* IAPManager::FindPackByStoreId(const std::string& _StoreId, std::string& _BundleId) const {
    for (const auto& [id, product] : m_StoreProducts)
        if (product.StoreId == _StoreId) {
            _BundleId = id;
            return FindPackByBundleId(id);
        }
    // Not bound yet (the products were never matched): the same rule over the catalogue.
    std::vector<std::string> ids;
    ForEachPack([&](IAPData* _Pack) {
        ids.push_back(_Pack->m_BundleID);
        if (auto* vip = dynamic_cast<IAPData_Subscription*>(_Pack))
            for (const auto& option : vip->m_SubData) ids.push_back(option.m_BundleId);
    });
    platform::StoreProduct product;
    product.StoreId = _StoreId;
    // With a single product in the list, the result holds each configured id that fits this store
    // id, possibly several.
    const auto matched = MatchProducts(ids, {product});
    if (matched.empty()) return nullptr;
    // Of the ids bound to this one product, the longest is the most precise.
    std::string best;
    // For "com.game.pack.gold", both "pack" and "pack.gold" fit; the longer one names the product
    // actually sold. On equal length the first in map order stays.
    for (const auto& [id, unused] : matched)
        if (id.size() > best.size()) best = id;
    _BundleId = best;
    return FindPackByBundleId(best);
}

void IAPManager::OnPurchaseSucceeded(const platform::StorePurchase& _Purchase) {
    SaveManager* save = m_SaveManager.Get();
    // A success may belong to another product, such as one deferred earlier. In that case the
    // purchase now under way stays remembered.
    const bool remembered = m_PackTryingToBuy && FindStoreProduct(m_PackTryingToBuyId) &&
                            FindStoreProduct(m_PackTryingToBuyId)->StoreId == _Purchase.StoreId;
    if (remembered) {
        m_PackTryingToBuy = nullptr;
        m_PackTryingToBuyId.clear();
    }
    // Both ids are required: the store id finds the pack, and the transaction id forms the saved
    // key and the confirmation. The remembered purchase was cleared above, so a bad record does
    // not block the next attempt.
    if (_Purchase.StoreId.empty() || _Purchase.TransactionId.empty()) {
        engine::Debug::LogError("[IAPManager] Malformed purchase record (product \"" + _Purchase.StoreId +
                                "\", transaction \"" + _Purchase.TransactionId + "\"): nothing granted");
        return;
    }
    const std::string grantedKey = c_TransactionPrefix + _Purchase.TransactionId;
    // Catches a purchase delivered again: its rewards are not repeated, but it is still confirmed
    // so that the store can close it.
    if (save && save->LoadFromCache<bool>(grantedKey, false, save->PlayerFileSettings())) {
        // Granted before the store heard of it (a kill in between): only the confirmation is owed.
        engine::Debug::Log("[IAPManager] Purchase " + _Purchase.TransactionId + " was already granted");
        if (m_Store) m_Store->ConfirmPurchase(_Purchase.TransactionId);
        return;
    }
    std::string bundleId;
    IAPData* pack = FindPackByStoreId(_Purchase.StoreId, bundleId);
    // Returns without saving the key or confirming, so the purchase is not marked as delivered.
    if (!pack) {
        engine::Debug::LogError("Pack to bought is null");
        engine::Debug::LogError("[IAPManager] No pack sells the product " + _Purchase.StoreId + ": nothing granted");
        return;
    }
    if (save) save->SetIAPTakenCount(save->GetIAPTakenCount() + 1);
    BuyPack(pack, bundleId);
    // Granted and on disk before the store may consume it: a kill from here on loses nothing.
    if (save) {
        // This is the key the check above looks for when the same transaction comes back.
        save->SaveToPlayerCache(grantedKey, platform::SaveValue(true));
        save->StoreCachedFiles();
    }
    if (m_Store) m_Store->ConfirmPurchase(_Purchase.TransactionId);
}

void IAPManager::OnPurchaseFailed(const platform::StorePurchaseError& _Error, const platform::StoreProduct& _Product) {
    engine::Debug::LogError("[IAPManager] Error : " + _Error.Message +
                            ", while trying to by product with bundle id : " + _Product.StoreId);
    // The wait screen and the remembered pack both have to go, or the player would stay behind the
    // screen and TryToBuy would refuse the next purchase.
    HideWaitScreen();
    m_PackTryingToBuy = nullptr;
    m_PackTryingToBuyId.clear();
}

void IAPManager::OnPurchaseDeferred(const std::string& _StoreId) {
    engine::Debug::Log("[IAPManager] Purchase of " + _StoreId + " is waiting for approval");
    HideWaitScreen();
    // The payment comes back by its product when it goes through; another may start meanwhile.
    m_PackTryingToBuy = nullptr;
    m_PackTryingToBuyId.clear();
}

void IAPManager::BuyPack(IAPData* _Pack, const std::string& _BundleId) {
    if (!_Pack) {
        engine::Debug::LogError("Pack to bought is null");
        return;
    }
    SaveManager* save = m_SaveManager.Get();
    if (_Pack == m_SubscribePackData.Get()) {
        onSubBought.Invoke();
        // GiveRewards below covers the day of purchase, so the catch-up counts from this moment.
        if (save) save->SetLastTimeSubRewardGranted(platform::DateTime::Now());
    }
    // The flag is set before the rewards and the view refresh, which would otherwise still treat
    // the pack as unsold.
    _Pack->OnIAPTaken(_BundleId);
    _Pack->GiveRewards();
    if (IAPPopUpView* popUp = m_IAPPopUpView.Get(); popUp && popUp->IsVisible()) {
        popUp->Hide();
        // The pop-up ends here without its close action.
        m_IsDisplayingPopUp = false;
    }
    if (TrackerManager* tracker = m_Tracker.Get())
        tracker->SendIAPBoughtEvent(_Pack->m_IAPNameForTracker, m_PendingPopUpTrigger);
    // The routine gets a Ref because it runs on over later frames, while this method carries on
    // and returns.
    StartRoutine(RewardAnimations(engine::Ref<IAPData>(_Pack)));
    RefreshViewsAfterPurchase();
    // Ends the hold on the player that goes with a purchase prompt.
    SetBlocked(false);
    // Raised last, so listeners find the rewards given and the views up to date; RVBonus uses it
    // to redraw its button.
    onPackBought.Invoke(_Pack);
}

engine::Routine IAPManager::RewardAnimations(engine::Ref<IAPData> _Pack) {
    // The list is copied before the first wait, so the loop does not depend on the pack staying
    // loaded.
    std::vector<engine::Ref<ShopReward>> rewards = _Pack ? _Pack->m_Rewards : std::vector<engine::Ref<ShopReward>>();
    for (engine::Ref<ShopReward>& reward : rewards) {
        if (reward && reward->HasAnimation()) reward->PlayAnimation();
        // The wait follows every entry, with or without an animation: three rewards come up at 0,
        // 0.2 and 0.4 s.
        co_await engine::WaitForSeconds(0.2f);
    }
}

void IAPManager::RefreshViewsAfterPurchase() {
    const bool tuto = TutoDone();
    ProgressionView* hud = m_ProgressionView.Get();
    ShopView* shop = m_ShopView.Get();
    IAPData_Single* starter = m_LevelStarterPack.Get();
    // Ownership is read from the save, because the bound products were fetched before this
    // purchase and still show it as unsold.
    if (!m_Initialized || !starter || starter->IsIAPTaken()) {
        if (shop) shop->DisableStarterPack();
        if (hud) hud->ChangeStarterPackButtonVisibleState(false);
    } else if (hud && tuto) {
        hud->ChangeStarterPackButtonVisibleState(true);
    }
    // Either source ends the offer: the store for a purchase known at binding, the save for one
    // made since.
    if (m_GoldenPack && (IsReportedPurchased(m_GoldenPack.Get()) || m_GoldenPack->IsIAPTaken())) {
        if (hud) hud->ChangeGoldenPackVisibleState(false);
        EndGoldenOffer();
    }
    SaveManager* save = m_SaveManager.Get();
    if (!m_LevelNoAdsPack || (save && save->PackHasBeenBought(c_NoAdPackName))) {
        if (shop) shop->DisableNoAdsPack();
        if (hud) hud->ChangeNoAdsButtonVisibleState(false);
    } else if (hud && tuto) {
        hud->ChangeNoAdsButtonVisibleState(true);
    }
    if (m_SubscribePackData && !IsSubscribed()) {
        // The same precedence as in FillShop: while the starter pack is on offer, the VIP button
        // stays away.
        const bool starterShown = starter && !starter->IsIAPTaken() && tuto;
        if (hud && tuto && !starterShown) hud->ChangeVIPPackButtonVisibleState(true);
    } else {
        ReplaceNoAdsDependentSlots();
        if (shop) shop->DisableNoAdsPack();
        if (hud) {
            // The flag check above does not know about subscriptions and may just have shown this
            // button.
            hud->ChangeNoAdsButtonVisibleState(false);
            hud->ChangeVIPPackButtonVisibleState(false);
        }
        if (IAPPopUpView* popUp = m_IAPPopUpView.Get(); popUp && popUp->IsVisible()) {
            popUp->Hide();
            m_IsDisplayingPopUp = false;
        }
        if (shop) shop->DisableVIPPack();
    }
    RefreshRewardSpots();
}

// ---------------------------------------------------------------------------------------
// VIP daily catch-up

int32_t IAPManager::SubscriptionDaysOwed(const std::string& _LastGrantText, bool _HasLastGrant, platform::DateTime _Now,
                                         int32_t _MaxDays, bool& _Clamped) {
    // Counts the whole days since the last grant, from the values passed in, without touching the
    // save. A missing or unreadable date owes nothing; SubscriptionCatchUp then starts the count
    // anew.
    _Clamped = false;
    if (!_HasLastGrant) return 0;
    std::optional<platform::DateTime> last = platform::DateTime::TryParse(_LastGrantText);
    if (!last) return 0;
    const double days = (_Now - *last).TotalDays();
    if (!(days >= 1.0)) return 0;  // also a clock set back
    // A negative maximum counts as 0, which turns any owed day into a clamped 0.
    const int32_t cap = std::max(0, _MaxDays);
    // With a cap of 7, 10.3 days give 7 and set the flag.
    if (days > static_cast<double>(cap)) {
        _Clamped = true;
        return cap;
    }
    // Part days do not count: 2.9 days give 2.
    return static_cast<int32_t>(std::floor(days));
}

void IAPManager::SubscriptionCatchUp() {
    IAPData_Subscription* vip = m_SubscribePackData.Get();
    SaveManager* save = m_SaveManager.Get();
    if (!vip || !save) return;
    const std::string key(SaveManager::c_SubLastDateTimeKey);
    const bool hasDate = save->HasKeyInCache(key, save->PlayerFileSettings());
    const std::string text = save->LoadFromCache<std::string>(key, std::string(), save->PlayerFileSettings());
    const platform::DateTime now = platform::DateTime::Now();
    bool clamped = false;
    const int32_t days = SubscriptionDaysOwed(text, hasDate, now, m_MaxSubscriptionCatchUpDays, clamped);
    if (!hasDate || !platform::DateTime::TryParse(text)) {
        engine::Debug::LogWarning("[IAPManager] The VIP's last daily grant date is missing or unreadable (\"" + text +
                                  "\"): the daily rewards restart from now");
        // Gives the count a starting point; without a saved date no later session could owe a day.
        save->SetLastTimeSubRewardGranted(now);
    } else if (clamped) {
        engine::Debug::LogWarning("[IAPManager] The VIP's daily rewards are owed since " + text + ": " +
                                  std::to_string(days) + " days are caught up");
    }
    // Called even with 0 days, because it also removes the banner and gives the rewards that are
    // not daily.
    vip->GiveDailyReward(days);
    // The date moves only after a day was granted. Moving it on each start would keep a player who
    // returns every few hours from ever reaching a full day. It moves to now, so a part day is not
    // carried over.
    if (days > 0) save->SetLastTimeSubRewardGranted(now);
}

// ---------------------------------------------------------------------------------------
// Tutorial, shop screen, daily reward

void IAPManager::OnTutoDone() {
    SetPendingIAPPopUp("TutoDone");
    StartRoutine(EnableShopSequence());
}

engine::Routine IAPManager::EnableShopSequence() {
    // Waits in three steps: half a second, then until IsCalmMoment answers true, then
    // m_TimeBeforeEnablingShop seconds. The calm is not checked again after the last wait.
    co_await engine::WaitForSeconds(0.5f);
    while (!IsCalmMoment()) co_await engine::NextFrame();
    co_await engine::WaitForSeconds(m_TimeBeforeEnablingShop);
    if (ProgressionView* hud = m_ProgressionView.Get()) hud->ChangeShopButtonEnabledState(true);
    // If the products are not bound yet, FillShop shows the buttons when they arrive, as the
    // tutorial is then saved as done.
    if (m_Initialized) ShowOfferButtonsAfterTuto();
}

void IAPManager::ShowOfferButtonsAfterTuto() {
    ProgressionView* hud = m_ProgressionView.Get();
    SaveManager* save = m_SaveManager.Get();
    if (!hud) return;
    if (m_LevelNoAdsPack && save && !save->PackHasBeenBought(c_NoAdPackName)) hud->ChangeNoAdsButtonVisibleState(true);
    // One of the two at most: the VIP button appears only if the level has no unsold starter pack.
    if (m_LevelStarterPack && !m_LevelStarterPack->IsIAPTaken()) {
        hud->ChangeStarterPackButtonVisibleState(true);
    } else if (m_SubscribePackData && !IsSubscribed()) {
        hud->ChangeVIPPackButtonVisibleState(true);
    }
}

void IAPManager::OpenShop() {
    // Another chance for a store that failed at loading, for instance because the device was
    // offline then.
    if (!m_Initialized && engine::Application::InternetReachability() != engine::NetworkReachability::NotReachable)
        InitializeStore();
    m_HasDailyRewardState = false;
    ShopView* shop = m_ShopView.Get();
    if (shop) shop->Show();
    // Follows Show, because a shop that is not visible gets no daily state.
    RefreshDailyReward();
    onShopOpened.Invoke(true);
}

void IAPManager::CloseShop() {
    if (ShopView* shop = m_ShopView.Get()) shop->Hide();
    onShopOpened.Invoke(false);
}

platform::TimeSpan IAPManager::GetDailyRewardRemainingTime() const {
    // Zero also means that no wait is left, so ask IsDailyRewardClaimable whether there is
    // anything to claim.
    return m_DailyRewardData ? m_DailyRewardData->GetRemainingTime() : platform::TimeSpan::Zero();
}

bool IAPManager::IsDailyRewardClaimable() const {
    return m_DailyRewardData && m_ContentValid && m_DailyRewardData->IsClaimable();
}

void IAPManager::RefreshDailyReward() {
    DailyRewardData* daily = m_DailyRewardData.Get();
    if (!daily) return;
    const bool claimable = IsDailyRewardClaimable();
    // Update calls this every frame during the countdown, so the HUD is told only when the state
    // changes or has been forgotten. The shop's text below is redrawn on each call.
    if (!m_HasDailyRewardState || claimable != m_IsDailyRewardClaimable) {
        m_HasDailyRewardState = true;
        m_IsDailyRewardClaimable = claimable;
        if (ProgressionView* hud = m_ProgressionView.Get()) hud->ChangeFreeItemAvailable(claimable);
    }
    ShopView* shop = m_ShopView.Get();
    if (!shop || !shop->IsVisible()) return;
    if (claimable) {
        shop->RefreshDailyReward(true, daily->GetRewardIndex(), "", 1.0f);
        return;
    }
    // A cycle that failed validation is not claimable even when its time is up, so the remaining
    // time can be negative here and is held at zero.
    const platform::TimeSpan remaining = std::max(GetDailyRewardRemainingTime(), platform::TimeSpan::Zero());
    // Days are folded into hours, since the text has no field for them: 1 day, 6 hours, 5 minutes
    // and 9 seconds read "30:05:09".
    const int32_t hours = remaining.Days() * 24 + remaining.Hours();
    auto two = [](int32_t _Value) { return (_Value < 10 ? "0" : "") + std::to_string(_Value); };
    shop->RefreshDailyReward(false, daily->GetRewardIndex(),
                             two(hours) + ":" + two(remaining.Minutes()) + ":" + two(remaining.Seconds()),
                             daily->GetProgression());
}

void IAPManager::OnClaimDailyReward() {
    DailyRewardData* daily = m_DailyRewardData.Get();
    if (!daily || !IsDailyRewardClaimable()) return;
    // Saves the next index and the claim time before the reward is given, so a second press finds
    // the wait already running.
    ShopReward* reward = daily->ClaimReward();
    if (reward) {
        if (reward->CanBeGiven()) reward->GiveReward();
        if (reward->HasAnimation()) reward->PlayAnimation();
    }
    onDailyRewardClaimed.Invoke();
    RefreshDailyReward();
}

void IAPManager::Update() {
    // While the reward is claimable and the shop is closed there is no countdown to draw, so
    // nothing is refreshed.
    if (!m_IsDailyRewardClaimable || (m_ShopView && m_ShopView->IsVisible())) RefreshDailyReward();
    if (m_GoldenOfferAvalaible) UpdateGolden();
}

void IAPManager::SetBlocked(bool _Blocked) {
    // Remembered so that OnDestroySpecific knows whether a hold is still to be released.
    m_HoldsBlock = _Blocked;
    // The player may not have existed yet when Awake looked for it, so it is looked up again when
    // needed.
    if (!m_Player) m_Player = SingletonMB<Player>::Instance();
    if (Player* player = m_Player.Get()) player->SetBlocked(_Blocked, false, c_BlockOwner);
}

void IAPManager::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_RVTicket", m_RVTicket);
    _Visitor.Field("m_NoAdsPacks", m_NoAdsPacks);
    _Visitor.Field("m_StarterPacks", m_StarterPacks);
    _Visitor.Field("m_RVTicketsPacks", m_RVTicketsPacks);
    _Visitor.Field("m_MoneyPacks", m_MoneyPacks);
    _Visitor.Field("m_RVTicketsPackNoAds", m_RVTicketsPackNoAds);
    _Visitor.Field("m_MoneyPacksNoAds", m_MoneyPacksNoAds);
    _Visitor.Field("m_BonusPacks", m_BonusPacks);
    _Visitor.Field("m_DailyRewardData", m_DailyRewardData);
    _Visitor.Field("m_SubscribePackData", m_SubscribePackData);
    _Visitor.Field("m_GoldenPack", m_GoldenPack);
    _Visitor.Field("m_TimeBeforeEnablingShop", m_TimeBeforeEnablingShop);
    _Visitor.Field("m_DelayToShowStarterPackPopUp", m_DelayToShowStarterPackPopUp);
    _Visitor.Field("m_MaxSubscriptionCatchUpDays", m_MaxSubscriptionCatchUpDays);
}
