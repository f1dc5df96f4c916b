#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Event.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "framework/Singleton/SingletonMB.h"
#include "monetisation/Shop/DailyRewardData.h"
#include "platform/culture/TimeSpan.h"

// The shop manager of the scene "Game". For now its daily free reward (the time left before
// the next claim and the claim itself, which the local notifications follow) and what the
// advert manager asks of the No-Ads pack.
class IAPManager : public SingletonMB<IAPManager> {
public:
    // Designer-set: the daily free reward cycle.
    engine::Ref<DailyRewardData> m_DailyRewardData;

    // True while a purchase pop-up is on screen (story dialogs wait for it to close).
    bool m_IsDisplayingPopUp = false;

    // Raised by OnClaimDailyReward once the claim is recorded.
    engine::Event<> onDailyRewardClaimed;

    // Zero or negative once the reward can be claimed (zero without a reward cycle).
    platform::TimeSpan GetDailyRewardRemainingTime() const;
    bool IsDailyRewardClaimable() const { return GetDailyRewardRemainingTime() <= platform::TimeSpan::Zero(); }
    // The claim button: records the claim and raises onDailyRewardClaimed.
    void OnClaimDailyReward();

    static constexpr const char* c_NoAdPackName = "NoAd";
    // No-Ads is owned: its pack was bought (the saved purchase flag). Reads the save store,
    // so it answers also while no shop is loaded (false without a save store).
    static bool IsNoAdsBought();
    // Shows the No-Ads offer in place of an interstitial and answers whether it did; the
    // pop-up runs _OnPopupClosed when it closes. The offer pop-ups are not built yet, so it
    // answers false and the interstitial shows at once.
    bool TryToDisplayNoAdsPopup(const std::string& _TriggerName, std::function<void()> _OnPopupClosed);

    // --- Rewarded-video tickets and timed bubbles ---
    static constexpr const char* c_NoMoreTimeBubblePackName = "NoMoreTimeBubble";
    // The astronaut holds at least one rewarded-video ticket (false without one).
    static bool HasRVTicket();
    // Spends one ticket and reports "RVTicket:" + the trigger with the gameplay duration.
    static void UseRVTicket(const std::string& _TriggerName);
    // Timers of bubble levels and repairs apply: the pack that removes them is not owned.
    static bool HasTimedBubble();
    // Asks for a delayed shop offer for this trigger. The offers are not built yet: the
    // request is kept (the last one wins) and nothing is shown.
    void SetPendingIAPPopUp(const std::string& _TriggerName);
    const std::string& PendingIAPPopUp() const { return m_PendingIAPPopUp; }
    // Offers the VIP subscription from this trigger. The subscription pop-up is not built
    // yet: the prompts are counted and the last trigger kept.
    void PromptVIPPopup(const std::string& _TriggerName) {
        ++m_VIPPromptCount;
        m_LastVIPPromptTrigger = _TriggerName;
    }
    int32_t VIPPromptCount() const { return m_VIPPromptCount; }
    const std::string& LastVIPPromptTrigger() const { return m_LastVIPPromptTrigger; }
    // Raised after a pack was bought and its rewards applied; (pack name, whether it is a
    // machine-capacity bonus pack, whose saved "MachineCapacity" has by then been raised).
    engine::Event<const std::string&, bool> onPackBought;

    void Fields(engine::FieldVisitor& _Visitor) override { _Visitor.Field("m_DailyRewardData", m_DailyRewardData); }

private:
    std::string m_PendingIAPPopUp;
    int32_t m_VIPPromptCount = 0;
    std::string m_LastVIPPromptTrigger;
};
