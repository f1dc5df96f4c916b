/*
 * Joins the advert code to the SDK core: it waits for the core, forwards events to its tracker and
 * turns its current values into custom-data JSON. Initialize must get past the first
 * initialisation step before it subscribes to the variant id and the segments. From then on a
 * change of either raises the banner invalidation event, and the destructor undoes both
 * subscriptions. The custom data is read afresh on each request, so nothing is cached here.
 */
#include "sdk/ads/Analytics/IExternalAnalytics.h"

#include "sdk/ads/Analytics/AdCustomData.h"
#include "sdk/ads/Analytics/GameClock.h"
#include "sdk/foundation/Application/ApplicationInfo.h"
#include "sdk/foundation/Orbix/Analytics.h"
#include "sdk/foundation/Orbix/AnalyticsEventTracker.h"
#include "sdk/foundation/Orbix/Identifiers.h"
#include "sdk/foundation/Orbix/Orbix.h"
#include "sdk/foundation/Orbix/SegmentationIdentifiers.h"
#include "sdk/foundation/Tarsk/Config.h"

namespace Nuvio::Sdk::MediationMax {
namespace {

// Completes when the core's first initialisation step has finished.
class PreInitializationWait {
public:
    PreInitializationWait() {
        RavuvEvora::Orbix::Orbix::Initialization().PreInitializationCompleted().Add(this, &PreInitializationWait::Done);
    }
    // The event holds a pointer to this object, so the handler must go before the object does.
    ~PreInitializationWait() {
        RavuvEvora::Orbix::Orbix::Initialization().PreInitializationCompleted().Remove(this,
                                                                                      &PreInitializationWait::Done);
    }
    platform::Task<void> Task() const { return m_done.GetTask(); }

private:
    // TrySetResult tolerates a repeated raise, where setting the result a second time would be an
    // error.
    void Done() { m_done.TrySetResult(); }
    platform::TaskCompletionSource<void> m_done;
};

}  // namespace

NuvioSdkAnalytics::~NuvioSdkAnalytics() {
    // The flag is set only after both subscriptions, so without it there is nothing to undo.
    if (!_initialized) return;
    RavuvEvora::Tarsk::Config::VARIAX_ID().Unsubscribe(this, &NuvioSdkAnalytics::OnVariaxIdChanged);
    RavuvEvora::Orbix::SegmentationIdentifiers::IdentifiersChanged.Remove(this, &NuvioSdkAnalytics::OnIdentifiersChanged);
}

std::string NuvioSdkAnalytics::UserId() { return RavuvEvora::Orbix::Identifiers::RavuvEvoraId(); }

platform::Task<void> NuvioSdkAnalytics::Initialize() {
    if (_initialized) co_return;
    // The event is awaited only if the step is still pending; a wait begun after it had been
    // raised might never end.
    if (!RavuvEvora::Orbix::Orbix::Initialization().IsPreInitializationCompleted()) {
        // Lives in the coroutine's frame across the suspension and unsubscribes when this block
        // ends.
        auto wait = std::make_unique<PreInitializationWait>();
        co_await wait->Task();
    }
    // Checked again because two calls may have been waiting together: the first to resume
    // subscribes and sets the flag, and the second must stop here or each change would be reported
    // twice.
    if (_initialized) co_return;
    RavuvEvora::Tarsk::Config::VARIAX_ID().Subscribe(this, &NuvioSdkAnalytics::OnVariaxIdChanged, false);
    RavuvEvora::Orbix::SegmentationIdentifiers::IdentifiersChanged.Add(this, &NuvioSdkAnalytics::OnIdentifiersChanged);
    _initialized = true;
}

void NuvioSdkAnalytics::OnVariaxIdChanged(std::string) { _customBannerDataInvalidated.Invoke(); }
void NuvioSdkAnalytics::OnIdentifiersChanged() { _customBannerDataInvalidated.Invoke(); }

void NuvioSdkAnalytics::TrackEvent(std::shared_ptr<const RavuvEvora::Orbix::Internal::Analytics::AnalyticsEvent> e) {
    RavuvEvora::Orbix::AnalyticsEventTracker::TrackEvent(std::move(e));
}

std::string NuvioSdkAnalytics::GetCustomFullScreenAdDataFor(const std::string& adUnitId,
                                                            const std::string& adPlacementName) {
    AdCustomData data;
    data.PlacementName = adPlacementName;
    data.ImpressionId = RavuvEvora::Orbix::Analytics::GetCurrentImpressionIdFor(adUnitId);
    data.VariaxId = RavuvEvora::Tarsk::Config::VARIAX_ID().Value();
    data.SegmentBitArray = RavuvEvora::Orbix::SegmentationIdentifiers::PlayerSegmentsId();
    // Play time in seconds without the background: 100 s since start with 30 s paused gives 70.
    data.TotalPlayTime = static_cast<double>(GameClock::UnpausedUnscaledTime());
    data.Level = RavuvEvora::Orbix::Analytics::CurrentLevelId();
    data.AppVersion = Foundation::ApplicationInfo::ApplicationVersion();
    data._analyticsProperties = RavuvEvora::Orbix::Analytics::GetUserProperties();
    return data.ToJson();
}

std::string NuvioSdkAnalytics::GetCustomBannerDataFor(const std::string& adUnitId, const std::string& placementName) {
    // Carries just the placement, impression, variant id and segments. The last two are the values
    // whose changes raise the invalidation event; play time and level, which the full-screen data
    // includes, are left out.
    BannerCustomData data;
    data.PlacementName = placementName;
    data.ImpressionId = RavuvEvora::Orbix::Analytics::GetCurrentImpressionIdFor(adUnitId);
    data.VariaxId = RavuvEvora::Tarsk::Config::VARIAX_ID().Value();
    data.SegmentBitArray = RavuvEvora::Orbix::SegmentationIdentifiers::PlayerSegmentsId();
    return data.ToJson();
}

}  // namespace Nuvio::Sdk::MediationMax
