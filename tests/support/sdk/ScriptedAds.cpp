/*
 * Plays the part of ad services by raising their events on demand. ShowAd records the placement
 * and then, depending on m_OnShow, completes, fails or waits for the test to call Complete or
 * Fail. Those two take the placement from the last recorded show, and the events are invoked
 * directly within the call.
 */
#include "support/sdk/ScriptedAds.h"

#include "sdk/foundation/Ads/AdUnitInfo.h"
#include "sdk/foundation/Orbix/NuvioBridge.h"
#include "sdk/foundation/Orbix/Orbix.h"

namespace Nuvio::Sdk::Testing {
namespace {

class Reward final : public Ads::IAdReward {
public:
    Reward(std::string name, int32_t amount, std::string placement)
        : m_name(std::move(name)), m_amount(amount), m_placement(std::move(placement)) {}
    std::string Name() const override { return m_name; }
    int32_t Amount() const override { return m_amount; }
    std::string AdPlacementName() const override { return m_placement; }

private:
    std::string m_name;
    int32_t m_amount;
    std::string m_placement;
};

// Lets Complete and Fail be called before any show; the placement is then empty.
std::string LastOf(const std::vector<std::string>& shows) { return shows.empty() ? "" : shows.back(); }

}  // namespace

void ScriptedRewardedAds::ShowAd(std::string_view placementName) {
    // Must come first, since Complete and Fail read the placement back from m_Shows.
    m_Shows.emplace_back(placementName);
    if (m_OnShow == ScriptedShow::Succeed) Complete();
    else if (m_OnShow == ScriptedShow::Fail) Fail();
}

void ScriptedRewardedAds::SetAvailable(bool available) {
    if (m_Available == available) return;
    // Updated before the event, so a handler that asks IsAdAvailable sees the new state.
    m_Available = available;
    m_events.AdAvailabilityChanged.Invoke(Ads::AdUnitInfo(m_AdUnitId, std::nullopt), available);
}

void ScriptedRewardedAds::Complete(const std::string& rewardName, int32_t amount) {
    Ads::AdUnitInfo info(m_AdUnitId, LastOf(m_Shows));
    m_events.AdShown.Invoke(info);
    // The Reward is a temporary that is gone once Invoke returns, so handlers must copy what they
    // need from it. The reward comes between shown and hidden.
    m_events.AdRewardEarned.Invoke(info, Reward(rewardName, amount, LastOf(m_Shows)));
    m_events.AdHidden.Invoke(info);
}

void ScriptedRewardedAds::Fail() { m_events.AdShowFailed.Invoke(Ads::AdUnitInfo(m_AdUnitId, LastOf(m_Shows))); }

void ScriptedInterstitialAds::ShowAd(std::string_view placementName) {
    m_Shows.emplace_back(placementName);
    if (m_OnShow == ScriptedShow::Succeed) Complete();
    else if (m_OnShow == ScriptedShow::Fail) Fail();
}

void ScriptedInterstitialAds::SetAvailable(bool available) {
    if (m_Available == available) return;
    m_Available = available;
    m_events.AdAvailabilityChanged.Invoke(Ads::AdUnitInfo(m_AdUnitId, std::nullopt), available);
}

void ScriptedInterstitialAds::Complete() {
    Ads::AdUnitInfo info(m_AdUnitId, LastOf(m_Shows));
    m_events.AdShown.Invoke(info);
    m_events.AdHidden.Invoke(info);
}

void ScriptedInterstitialAds::Fail() { m_events.AdShowFailed.Invoke(Ads::AdUnitInfo(m_AdUnitId, LastOf(m_Shows))); }

void ScriptedBannerAds::LoadAd(std::string_view placementName) {
    m_Loads.emplace_back(placementName);
    // The event carries the placement of this load. Loading doesn't change m_Visible; only ShowAd,
    // HideAd and DestroyAd do.
    Ads::AdUnitInfo info(m_AdUnitId, std::string(placementName));
    if (m_LoadSucceeds) m_events.AdLoaded.Invoke(info);
    else m_events.AdLoadFailed.Invoke(info);
}

void ScriptedAds::Install() {
    // The facade is in place before initialization is completed.
    RavuvEvora::Orbix::Orbix::SetAds(Facade);
    RavuvEvora::Orbix::NuvioBridge::Instance().CompleteInitialization();
}

// Static, so it clears whichever facade is set, whether or not this object installed it.
void ScriptedAds::Uninstall() {
    RavuvEvora::Orbix::Orbix::SetAds(nullptr);
    RavuvEvora::Orbix::NuvioBridge::Instance().Reset();
}

}  // namespace Nuvio::Sdk::Testing
