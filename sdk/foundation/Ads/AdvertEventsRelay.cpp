/*
 * Translates the events of the rewarded, interstitial and banner providers into the static Orbix
 * events. The constructor subscribes one handler per provider event and the destructor removes the
 * same set, so the three providers must outlive the relay. Each handler turns its arguments into
 * Orbix values on the calling thread and passes a closure owning them to the main thread, where
 * the event is invoked. The closures do not capture the relay, so one that is still queued can run
 * after the relay is destroyed.
 */
#include "sdk/foundation/Ads/AdvertEventsRelay.h"

#include "sdk/foundation/Orbix/Events.h"
#include "sdk/foundation/Threading/ThreadInfo.h"

namespace Nuvio::Sdk::Ads {
namespace {

using RavuvEvora::Orbix::AdInfo;
using RavuvEvora::Orbix::AdPlacementType;
using RavuvEvora::Orbix::AdType;
using RavuvEvora::Orbix::Events;
using RavuvEvora::Orbix::VideoAdReward;

// Only the ad unit id is taken from the info: its placement name is not passed on, and the
// placement type is Default for every ad.
AdInfo ToOrbix(const IAdInfo& info, AdType type) { return AdInfo{info.AdUnitId(), type, AdPlacementType::Default}; }

// Raise on the main thread; the values are copies, so nothing outlives the provider's call.
template <class F>
void OnMain(F&& raise) {
    Foundation::ThreadInfo::RunOnMainThread(std::forward<F>(raise));
}

}  // namespace

AdvertEventsRelay::AdvertEventsRelay(IRewardedAds& rewarded, IInterstitialAds& interstitial, IBannerAds& banner)
    : m_rewarded(rewarded), m_interstitial(interstitial), m_banner(banner) {
    // A provider may call back as soon as a handler is added, so the subscriptions come after the
    // member initialisers.
    auto& r = m_rewarded.Events();
    r.AdShown.Add(this, &AdvertEventsRelay::OnRewardedShown);
    r.AdShowFailed.Add(this, &AdvertEventsRelay::OnRewardedShowFailed);
    r.AdHidden.Add(this, &AdvertEventsRelay::OnRewardedHidden);
    r.AdRewardEarned.Add(this, &AdvertEventsRelay::OnRewardedRewardEarned);
    r.AdAvailabilityChanged.Add(this, &AdvertEventsRelay::OnRewardedAvailabilityChanged);
    auto& i = m_interstitial.Events();
    i.AdShown.Add(this, &AdvertEventsRelay::OnInterstitialShown);
    i.AdShowFailed.Add(this, &AdvertEventsRelay::OnInterstitialShowFailed);
    i.AdHidden.Add(this, &AdvertEventsRelay::OnInterstitialHidden);
    i.AdAvailabilityChanged.Add(this, &AdvertEventsRelay::OnInterstitialAvailabilityChanged);
    auto& b = m_banner.Events();
    b.AdLoaded.Add(this, &AdvertEventsRelay::OnBannerLoaded);
    b.AdLoadFailed.Add(this, &AdvertEventsRelay::OnBannerLoadFailed);
}

// Each Add in the constructor needs its Remove here with the same object and method; one left out
// would let a provider call into a destroyed relay.
AdvertEventsRelay::~AdvertEventsRelay() {
    auto& r = m_rewarded.Events();
    r.AdShown.Remove(this, &AdvertEventsRelay::OnRewardedShown);
    r.AdShowFailed.Remove(this, &AdvertEventsRelay::OnRewardedShowFailed);
    r.AdHidden.Remove(this, &AdvertEventsRelay::OnRewardedHidden);
    r.AdRewardEarned.Remove(this, &AdvertEventsRelay::OnRewardedRewardEarned);
    r.AdAvailabilityChanged.Remove(this, &AdvertEventsRelay::OnRewardedAvailabilityChanged);
    auto& i = m_interstitial.Events();
    i.AdShown.Remove(this, &AdvertEventsRelay::OnInterstitialShown);
    i.AdShowFailed.Remove(this, &AdvertEventsRelay::OnInterstitialShowFailed);
    i.AdHidden.Remove(this, &AdvertEventsRelay::OnInterstitialHidden);
    i.AdAvailabilityChanged.Remove(this, &AdvertEventsRelay::OnInterstitialAvailabilityChanged);
    auto& b = m_banner.Events();
    b.AdLoaded.Remove(this, &AdvertEventsRelay::OnBannerLoaded);
    b.AdLoadFailed.Remove(this, &AdvertEventsRelay::OnBannerLoadFailed);
}

void AdvertEventsRelay::OnRewardedShown(const IAdInfo& info) {
    OnMain([a = ToOrbix(info, AdType::RewardedVideo)] { Events::onRewardedVideoAdStartedEvent.Invoke(a); });
}
// No cause can be passed on, because the provider's event carries nothing but the ad info.
void AdvertEventsRelay::OnRewardedShowFailed(const IAdInfo& info) {
    OnMain([a = ToOrbix(info, AdType::RewardedVideo)] { Events::onRewardedVideoAdShowFailedEvent.Invoke(a); });
}
void AdvertEventsRelay::OnRewardedHidden(const IAdInfo& info) {
    OnMain([a = ToOrbix(info, AdType::RewardedVideo)] { Events::onRewardedVideoAdClosedEvent.Invoke(a); });
}
void AdvertEventsRelay::OnRewardedRewardEarned(const IAdInfo& info, const IAdReward& reward) {
    // The reward is a reference from the provider's call, so its fields are read now and not in
    // the closure, which may run later. The Orbix event takes the reward first and the ad info
    // second, the reverse of this handler.
    VideoAdReward r{reward.Name(), reward.Amount(), reward.AdPlacementName()};
    OnMain([a = ToOrbix(info, AdType::RewardedVideo), r] { Events::onRewardedVideoAdRewardedEvent.Invoke(r, a); });
}
// Both directions are forwarded, so listeners also learn when a rewarded video stops being
// available.
void AdvertEventsRelay::OnRewardedAvailabilityChanged(const IAdInfo& info, bool available) {
    OnMain([a = ToOrbix(info, AdType::RewardedVideo), available] {
        Events::onRewardedVideoAvailabilityChangedEvent.Invoke(available, a);
    });
}
void AdvertEventsRelay::OnInterstitialShown(const IAdInfo& info) {
    OnMain([a = ToOrbix(info, AdType::Interstitial)] { Events::onInterstitialAdShowSucceededEvent.Invoke(a); });
}
void AdvertEventsRelay::OnInterstitialShowFailed(const IAdInfo& info) {
    OnMain([a = ToOrbix(info, AdType::Interstitial)] { Events::onInterstitialAdShowFailedEvent.Invoke(a); });
}
void AdvertEventsRelay::OnInterstitialHidden(const IAdInfo& info) {
    OnMain([a = ToOrbix(info, AdType::Interstitial)] { Events::onInterstitialAdClosedEvent.Invoke(a); });
}
void AdvertEventsRelay::OnInterstitialAvailabilityChanged(const IAdInfo& info, bool available) {
    // The ready event has no flag, so losing availability is not reported: the sequence true,
    // false, true raises it twice.
    if (!available) return;
    OnMain([a = ToOrbix(info, AdType::Interstitial)] { Events::onInterstitialAdReadyEvent.Invoke(a); });
}
// For banners only the results of loading are relayed; showing and hiding have no handler here.
void AdvertEventsRelay::OnBannerLoaded(const IAdInfo& info) {
    OnMain([a = ToOrbix(info, AdType::Banner)] { Events::onBannerAdLoadedEvent.Invoke(a); });
}
void AdvertEventsRelay::OnBannerLoadFailed(const IAdInfo& info) {
    OnMain([a = ToOrbix(info, AdType::Banner)] { Events::onBannerAdLoadFailedEvent.Invoke(a); });
}

}  // namespace Nuvio::Sdk::Ads
