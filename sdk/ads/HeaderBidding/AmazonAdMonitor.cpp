/*
 * Fetches a header bid ahead of an advert load and leaves the result on the mediation plugin for
 * that load to use. The load hooks look up the slot in the build manifest and pass it to
 * RequestBid, which awaits ExecuteAmazonAdRequest and stores either the bid or the error.
 * Initialize has to succeed first: until _initialized is set, the hooks return a completed task
 * and the load goes on without a bid. Two ids travel together, the manifest's slot id for the bid
 * and the mediation ad unit id for storing its result.
 */
#include "sdk/ads/HeaderBidding/AmazonAdMonitor.h"

#include "engine/Application.h"
#include "sdk/foundation/Application/ApplicationInfo.h"
#include "sdk/foundation/Logging/LoggerFactory.h"
#include "sdk/foundation/Orbix/OrbixManifestConfiguration.h"

namespace Nuvio::Sdk::MediationMax::Amazon {

AmazonAdMonitor::AmazonAdMonitor()
    : AmazonAdMonitor(platform::HeaderBiddingPlugin::Instance(), platform::MediationPlugin::Instance()) {}

AmazonAdMonitor::AmazonAdMonitor(std::shared_ptr<platform::HeaderBiddingPlugin> bidding,
                                 std::shared_ptr<platform::MediationPlugin> mediation,
                                 std::shared_ptr<platform::IClock> clock)
    : m_bidding(std::move(bidding)), m_mediation(std::move(mediation)), m_clock(std::move(clock)) {
    _logger = Logging::LoggerFactory::Create(*this);
}

// Picks the key by target platform and reads it from the manifest's "applovin_amazon" section.
// Callers check for an empty value separately, so a blank entry gets a warning and a missing one
// only a trace.
bool AmazonAdMonitor::LookUp(const char* androidKey, const char* iosKey, std::string& value) {
    const char* key = nullptr;
    switch (Foundation::ApplicationInfo::TargetRuntimePlatform()) {
        case Foundation::TargetRuntimePlatform::Android: key = androidKey; break;
        case Foundation::TargetRuntimePlatform::IOs: key = iosKey; break;
        case Foundation::TargetRuntimePlatform::Unsupported: return false;
    }
    return RavuvEvora::Orbix::OrbixManifestConfiguration::TryGetString(value, {"applovin_amazon", key});
}

// Returns a completed task even when the start was skipped, so callers learn the outcome from
// IsInitialized. The guard keeps a started plugin from being started twice.
platform::Task<void> AmazonAdMonitor::Initialize() {
    if (!_initialized) BeforeInitialization();
    return platform::Task<void>::CompletedTask();
}

void AmazonAdMonitor::BeforeInitialization() {
    std::string appId;
    if (!LookUp("s_android_app_id", "s_ios_app_id", appId)) {
        _logger->LogTrace("Could not find Amazon App ID in manifest. Skipping initialization...");
        return;
    }
    if (appId.empty()) {
        _logger->LogWarning("Amazon App ID is empty. Skipping initialization...");
        return;
    }
    m_bidding->Start(appId);
    // Logging and test mode are switched on in debug builds only; other builds leave the plugin's
    // own settings alone.
    if (engine::Application::IsDebugBuild()) {
        m_bidding->SetLogging(true);
        m_bidding->SetTestMode(true);
    }
    // Reached only after Start; both early returns above leave it false, so a later Initialize
    // tries again.
    _initialized = true;
    _logger->LogTrace("Initialized");
}

platform::Task<void> AmazonAdMonitor::BeforeBannerLoad(std::string bannerAdId) {
    // Without a started plugin no bid can come; asking would only hold the load.
    if (!_initialized) return platform::Task<void>::CompletedTask();
    std::string slotId;
    if (!LookUp("s_android_banner_ad_unit_id", "s_ios_banner_ad_unit_id", slotId)) {
        _logger->LogTrace("Cannot find banner ad unit id in manifest. Skipping load...");
        return platform::Task<void>::CompletedTask();
    }
    if (slotId.empty()) {
        _logger->LogWarning("Amazon Banner Ad Unit ID is empty. Skipping load...");
        return platform::Task<void>::CompletedTask();
    }
    _logger->LogTrace("Loading banner " + bannerAdId + "...");
    return RequestBid(Format::Banner, bannerAdId, std::move(slotId));
}

platform::Task<void> AmazonAdMonitor::BeforeInterstitialLoad(std::string adUnitId) {
    return BeforeFullScreenLoad(Format::Interstitial, std::move(adUnitId));
}

platform::Task<void> AmazonAdMonitor::BeforeRewardedLoad(std::string adUnitId) {
    return BeforeFullScreenLoad(Format::Rewarded, std::move(adUnitId));
}

// Shared by both full-screen formats, each with its own set of ad units already asked for, so the
// same id in both formats is counted separately.
platform::Task<void> AmazonAdMonitor::BeforeFullScreenLoad(Format format, std::string adUnitId) {
    const bool interstitial = format == Format::Interstitial;
    auto& requested = interstitial ? _interstitialFirstLoadRequested : _rewardedVideoFirstLoadRequested;
    // A load before the plugin has started is not recorded, so the unit's first load after the
    // start still asks for a bid.
    if (requested.contains(adUnitId) || !_initialized) return platform::Task<void>::CompletedTask();
    // Recorded before the slot is looked up: a unit whose slot is missing or empty is logged once
    // and not looked up again.
    requested.insert(adUnitId);
    std::string slotId;
    const bool found = interstitial ? LookUp("s_android_interstitial_ad_unit_id", "s_ios_interstitial_ad_unit_id", slotId)
                                    : LookUp("s_android_rewarded_video_ad_unit_id", "s_ios_rewarded_video_ad_unit_id", slotId);
    if (!found) {
        _logger->LogTrace(interstitial ? "Cannot find interstitial ad unit id in manifest. Skipping load..."
                                       : "Cannot find rewarded video ad unit id in manifest. Skipping load...");
        return platform::Task<void>::CompletedTask();
    }
    if (slotId.empty()) {
        _logger->LogWarning(interstitial ? "Amazon Interstitial Ad Unit ID is empty. Skipping load..."
                                         : "Amazon Rewarded Video Ad Unit ID is empty. Skipping load...");
        return platform::Task<void>::CompletedTask();
    }
    _logger->LogTrace((interstitial ? "Loading interstitial " : "Loading rewarded video ") + adUnitId + "...");
    return RequestBid(format, std::move(adUnitId), std::move(slotId));
}

// The ids are taken by value because this coroutine outlives the caller's arguments: adUnitId is
// still needed after the wait.
platform::Task<void> AmazonAdMonitor::RequestBid(Format format, std::string adUnitId, std::string slotId) {
    const bool banner = format == Format::Banner;
    // Interstitial and rewarded both ask as Video with 320 and 480; a banner asks with 320 and 50.
    auto request = std::make_shared<platform::HeaderBiddingRequest>(
        banner ? platform::HeaderBiddingRequestKind::Banner : platform::HeaderBiddingRequestKind::Video, 320,
        banner ? 50 : 480, std::move(slotId), platform::HeaderBiddingMediator::MediationPlugin);
    // The monitor must still exist when this resumes, as the result is stored through its
    // mediation plugin.
    const AmazonMaxAdResponse outcome = co_await ExecuteAmazonAdRequest(std::move(request));
    if (outcome.AdError) {
        SetLocalExtraParameter(format, adUnitId, c_ErrorKey, outcome.AdError->Message);
    } else if (outcome.AdResponse) {
        SetLocalExtraParameter(format, adUnitId, c_ResponseKey, outcome.AdResponse->Response);
    }
}

namespace {
// Not a coroutine: the callbacks are made outside any coroutine body. Arms the request's
// two callbacks and the time limit; the first of the three to answer decides.
platform::IClock::TimerId Arm(platform::HeaderBiddingRequest& request,
                              const std::shared_ptr<platform::TaskCompletionSource<AmazonAdMonitor::AmazonMaxAdResponse>>& result,
                              const std::shared_ptr<Logging::ILogger>& logger, platform::IClock& clock) {
    using Response = AmazonAdMonitor::AmazonMaxAdResponse;
    // The callbacks own the shared result and logger and not the monitor, so an answer that comes
    // after the wait has ended still finds both alive. TrySetResult then changes nothing.
    request.onFailure = [result, logger](const platform::HeaderBiddingError& error) {
        logger->LogTrace("Ad load error: " + error.Message);
        result->TrySetResult(Response{error, std::nullopt});
    };
    request.onSuccess = [result, logger](const platform::HeaderBiddingResponse& response) {
        logger->LogTrace("Ad load succeed");
        result->TrySetResult(Response{std::nullopt, response});
    };
    return clock.ScheduleAfter(AmazonAdMonitor::c_BidTimeLimit, [result, logger] {
        // Warns only when the time limit decided the outcome. If a bid or an error came first,
        // TrySetResult returns false and the timer stays silent.
        if (result->TrySetResult(Response{platform::HeaderBiddingError{-1, "Bid request timed out"}, std::nullopt}))
            logger->LogWarning("Ad load error: the bid request was not answered in time");
    });
}
}  // namespace

platform::Task<AmazonAdMonitor::AmazonMaxAdResponse> AmazonAdMonitor::ExecuteAmazonAdRequest(
    std::shared_ptr<platform::HeaderBiddingRequest> request) {
    _logger->LogTrace(std::string("Executing AdRequest: ") + platform::ToString(request->Kind()));
    auto result = std::make_shared<platform::TaskCompletionSource<AmazonMaxAdResponse>>();
    // Held in a local across the wait, so the timer is cancelled on the same clock that scheduled
    // it. The default clock stands in when none was given.
    auto clock = m_clock ? m_clock : platform::IClock::Default();
    // Armed before Send, so an answer given inside Send is not lost and the time limit already
    // covers the call.
    const auto timer = Arm(*request, result, _logger, *clock);
    m_bidding->Send(request);
    AmazonMaxAdResponse outcome = co_await result->GetTask();
    // An early answer leaves the timer pending; cancelling it releases the result it holds without
    // waiting out the five seconds.
    clock->Cancel(timer);
    co_return outcome;
}

// The ad unit id here is the mediation one, not the manifest slot. Banners have a plugin call of
// their own, while the other two formats share one and differ by the format passed.
void AmazonAdMonitor::SetLocalExtraParameter(Format format, const std::string& adUnitId, const std::string& key,
                                             const std::string& value) {
    switch (format) {
        case Format::Banner: m_mediation->SetBannerLocalExtraParameter(adUnitId, key, value); break;
        case Format::Interstitial:
            m_mediation->SetLocalExtraParameter(platform::MediationFormat::Interstitial, adUnitId, key, value);
            break;
        case Format::Rewarded:
            m_mediation->SetLocalExtraParameter(platform::MediationFormat::Rewarded, adUnitId, key, value);
            break;
    }
}

}  // namespace Nuvio::Sdk::MediationMax::Amazon
