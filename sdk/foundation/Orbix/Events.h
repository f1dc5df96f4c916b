#pragma once

#include "sdk/foundation/Delegates/DelegateList.h"
#include "sdk/foundation/Orbix/AdInfo.h"

namespace RavuvEvora::Orbix {

// A static advert event. Adding a handler that is already in the list does nothing, so an
// object that subscribes twice is still called once per raise. Safe from any thread; a
// throwing handler is logged and the others still run.
template <class... Args>
class AdvertEvent {
public:
    using Handler = Nuvio::Sdk::Foundation::Delegate<Args...>;

    explicit AdvertEvent(const char* name) : m_handlers(name, "RavuvEvora.Orbix.Events") {}

    bool Add(Handler handler) { return m_handlers.AddUnique(std::move(handler)); }
    template <class T, class M>
    bool Add(T* target, M method) {
        return m_handlers.AddUnique(Handler(target, method));
    }
    bool Remove(const Handler& handler) { return m_handlers.Remove(handler); }
    template <class T, class M>
    bool Remove(T* target, M method) {
        return m_handlers.Remove(Handler(target, method));
    }

    void Invoke(Args... args) const { m_handlers.Invoke(args...); }
    size_t Count() const { return m_handlers.Count(); }
    void Clear() { m_handlers.Clear(); }

private:
    Nuvio::Sdk::Foundation::DelegateList<Args...> m_handlers;
};

// The advert outcomes the game listens to, raised on the main thread by the advert facade
// with the advert's ad-unit id, kind and placement type Default.
class Events {
public:
    static inline AdvertEvent<const AdInfo&> onRewardedVideoAdClosedEvent{"onRewardedVideoAdClosedEvent"};
    static inline AdvertEvent<const VideoAdReward&, const AdInfo&> onRewardedVideoAdRewardedEvent{
        "onRewardedVideoAdRewardedEvent"};
    static inline AdvertEvent<const AdInfo&> onRewardedVideoAdShowFailedEvent{"onRewardedVideoAdShowFailedEvent"};
    static inline AdvertEvent<const AdInfo&> onInterstitialAdShowSucceededEvent{"onInterstitialAdShowSucceededEvent"};
    static inline AdvertEvent<const AdInfo&> onInterstitialAdShowFailedEvent{"onInterstitialAdShowFailedEvent"};
    static inline AdvertEvent<const AdInfo&> onInterstitialAdClosedEvent{"onInterstitialAdClosedEvent"};
    static inline AdvertEvent<const AdInfo&> onBannerAdLoadedEvent{"onBannerAdLoadedEvent"};

    // Raised as well; the game does not use them.
    static inline AdvertEvent<const AdInfo&> onRewardedVideoAdStartedEvent{"onRewardedVideoAdStartedEvent"};
    static inline AdvertEvent<bool, const AdInfo&> onRewardedVideoAvailabilityChangedEvent{
        "onRewardedVideoAvailabilityChangedEvent"};
    // Only when the interstitial's availability becomes true.
    static inline AdvertEvent<const AdInfo&> onInterstitialAdReadyEvent{"onInterstitialAdReadyEvent"};
    static inline AdvertEvent<const AdInfo&> onBannerAdLoadFailedEvent{"onBannerAdLoadFailedEvent"};

    // Removes every handler (for tests).
    static void ClearAll();
};

}  // namespace RavuvEvora::Orbix
