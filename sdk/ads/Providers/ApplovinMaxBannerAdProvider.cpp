/*
 * Drives banners through the mediation plugin and keeps a table of the created ones, keyed by ad
 * unit id. A load is a chain of coroutines: it creates the banner, waits on a completion source
 * that the plugin's loaded or load-failed callback completes, lets the monitors judge the result
 * and then raises an event. Showing, hiding and styling look the banner up in the table first, so
 * they need an earlier load. InitializeAsync has to run before the first load, because it installs
 * the callbacks that answer it.
 */
#include "sdk/ads/Providers/ApplovinMaxBannerAdProvider.h"

#include <stdexcept>

#include "engine/Mathf.h"
#include "engine/rendering/Screen.h"
#include "sdk/ads/Contract/EventSafeInvoker.h"
#include "sdk/ads/Providers/ApplovinMaxAdRevenue.h"

namespace Nuvio::Sdk::MediationMax {
namespace {
platform::MediationColor ToPlugin(Ads::BannerColor c) { return {c.r, c.g, c.b, c.a}; }
}  // namespace

ApplovinMaxBannerAdProvider::ApplovinMaxBannerAdProvider(std::shared_ptr<Logging::ILogger> logger,
                                                         std::shared_ptr<IMaxInitializer> maxInitializer,
                                                         std::shared_ptr<AdAnalytics> analyticsController,
                                                         std::vector<std::shared_ptr<IBannerAdMonitor>> adMonitors,
                                                         std::shared_ptr<platform::MediationPlugin> plugin)
    : _analyticsController(std::move(analyticsController)),
      _logger(logger),
      _maxInitializer(std::move(maxInitializer)),
      _bannerAdMonitor(std::move(adMonitors), logger),
      m_plugin(std::move(plugin)) {}

// The completion is moved out before it is completed, so the resumed load finds the slot already
// empty. This happens in the destructor body because the resumed load still uses the monitors, the
// logger and the load-failed event, which are destroyed only after the body.
ApplovinMaxBannerAdProvider::~ApplovinMaxBannerAdProvider() {
    // A load still waiting for the plugin ends as failed.
    auto pending = std::move(m_pendingLoad);
    if (pending) pending->TrySetResult(false);
    // The analytics object is shared and can outlive the provider, so the handler has to be taken
    // off it. The flag limits this to a provider whose InitializeAsync added it.
    if (m_invalidationSubscribed)
        _analyticsController->CustomBannerDataInvalidated().Remove(this,
                                                                   &ApplovinMaxBannerAdProvider::UpdateAllCustomBannerData);
}

// Only Top maps to the top centre; every other value lands at the bottom centre.
platform::MediationBannerPosition ApplovinMaxBannerAdProvider::GetMaxBannerPosition(Ads::BannerPosition position) {
    return position == Ads::BannerPosition::Top ? platform::MediationBannerPosition::TopCenter
                                                : platform::MediationBannerPosition::BottomCenter;
}

// The pointer leads into the vector, so it is good only until an entry is added or erased. Look
// the banner up again after a plugin call instead of keeping the pointer across it.
BannerInfo* ApplovinMaxBannerAdProvider::Find(const std::string& adId) {
    for (auto& [id, info] : _createdBanners)
        if (id == adId) return &info;
    return nullptr;
}

BannerInfo& ApplovinMaxBannerAdProvider::Entry(const std::string& adId) {
    if (auto* info = Find(adId)) return *info;
    throw std::out_of_range("No banner of ad unit " + adId);
}

// The handlers capture this without owning it. They rely on m_callbacks, which runs them on the
// main thread and drops those that arrive after the provider is gone.
void ApplovinMaxBannerAdProvider::SubscribePluginCallbacks() {
    auto& callbacks = m_plugin->BannerCallbacks();
    using Info = platform::MediationAdInfo;
    using Error = platform::MediationErrorInfo;
    m_callbacks.Subscribe(callbacks.Clicked, std::function<void(std::string, Info)>(
                                                 [this](std::string id, Info) { InvokeAdEvent(m_adClicked, id); }));
    m_callbacks.Subscribe(callbacks.LoadFailed,
                          std::function<void(std::string, Error)>([this](std::string id, Error error) {
                              // Analytics comes before the completion, because completing can
                              // resume the load at once and raise its event before this handler
                              // goes on.
                              _analyticsController->RegisterAdLoadFailed(id, error);
                              // The local copy keeps the completion source alive while the resumed
                              // load clears m_pendingLoad. With no load waiting, the callback only
                              // reaches the analytics.
                              if (auto pending = m_pendingLoad) pending->TrySetResult(false);
                          }));
    m_callbacks.Subscribe(callbacks.Loaded, std::function<void(std::string, Info)>([this](std::string id, Info info) {
                              _analyticsController->RegisterAdLoaded(id, info);
                              if (auto pending = m_pendingLoad) pending->TrySetResult(true);
                          }));
    // Banner revenue is reported like the full-screen formats' (the plugin reports one per
    // impression), so that the ad analytics tracks it too.
    m_callbacks.Subscribe(callbacks.RevenuePaid, std::function<void(std::string, Info)>([this](std::string, Info info) {
                              const auto revenue = ApplovinMaxAdRevenue::CreateAdRevenueData(info);
                              EventSafeInvoker::SafeInvoke<const Ads::RevenueData&>(m_adRevenuePaid, revenue, *_logger);
                          }));
}

// Call it once, since each call adds the handlers again. They are added before the first wait, so
// that a callback arriving during the plugin's start is not missed. The monitors and the analytics
// are ready before the plugin is initialized.
platform::Task<void> ApplovinMaxBannerAdProvider::InitializeAsync() {
    SubscribePluginCallbacks();
    _analyticsController->CustomBannerDataInvalidated().Add(this,
                                                            &ApplovinMaxBannerAdProvider::UpdateAllCustomBannerData);
    m_invalidationSubscribed = true;
    co_await _bannerAdMonitor.Initialize();
    co_await _analyticsController->Initialize();
    co_await _maxInitializer->Initialize();
}

// Copies the style into a value here, because the load outlives this call and the caller's
// reference may not. RunLoad takes its strings by value for the same reason.
platform::Task<bool> ApplovinMaxBannerAdProvider::LoadAdAsync(const std::string& adUnitId,
                                                              const std::string& placementName,
                                                              const Ads::IReadOnlyBannerStyle& style) {
    return RunLoad(adUnitId, placementName, Ads::BannerStyle(style.Position(), style.BackgroundColor()));
}

// Raises the outcome event before it returns, so event handlers run before the code that awaits
// the load sees the result. A failed load is first given up in the monitors.
platform::Task<bool> ApplovinMaxBannerAdProvider::RunLoad(std::string adUnitId, std::string placementName,
                                                          Ads::BannerStyle style) {
    const bool loaded = co_await DoLoadAsync(adUnitId, placementName, style);
    if (loaded) {
        EventSafeInvoker::SafeInvoke<const Ads::IAdInfo&>(m_adLoaded, AdInfo(adUnitId, std::nullopt), *_logger);
    } else {
        _bannerAdMonitor.AdLoadConsumed(adUnitId);
        EventSafeInvoker::SafeInvoke<const Ads::IAdInfo&>(m_adLoadFailed, AdInfo(adUnitId, std::nullopt), *_logger);
    }
    co_return loaded;
}

namespace {
// Clears the pending slot on every way out of the load, exceptions included. The comparison keeps
// a load that ends late from clearing the slot of a newer one.
struct PendingScope {
    std::shared_ptr<platform::TaskCompletionSource<bool>>& slot;
    std::shared_ptr<platform::TaskCompletionSource<bool>> mine;
    ~PendingScope() {
        if (slot == mine) slot.reset();
    }
};
}  // namespace

// A load succeeds only if three steps do: the banner is set up, the plugin reports it loaded and
// the monitors accept it. The completion is stored before the plugin is called, so an answer given
// inside that call is kept until it is awaited.
platform::Task<bool> ApplovinMaxBannerAdProvider::DoLoadAsync(std::string adUnitId, std::string placementName,
                                                              Ads::BannerStyle style) {
    auto completion = std::make_shared<platform::TaskCompletionSource<bool>>();
    m_pendingLoad = completion;
    PendingScope scope{m_pendingLoad, completion};
    if (!co_await TryLoadAd(adUnitId, placementName, style)) co_return false;
    if (!co_await completion->GetTask()) co_return false;
    co_return co_await _bannerAdMonitor.ValidateAdLoadAsync(adUnitId);
}

platform::Task<bool> ApplovinMaxBannerAdProvider::TryLoadAd(std::string adUnitId, std::string placementName,
                                                            Ads::BannerStyle style) {
    std::exception_ptr failure;
    try {
        co_await _bannerAdMonitor.BeforeAdLoadAsync(adUnitId, style);
        _analyticsController->RegisterAdLoadStarted(adUnitId);
        // Creating the banner is also the load request; no separate load call follows, and the
        // answer comes through the Loaded or LoadFailed callback.
        m_plugin->CreateBanner(adUnitId, GetMaxBannerPosition(style.Position()));
        m_plugin->SetBannerExtraParameter(adUnitId, "adaptive_banner", "true");
        m_plugin->SetBannerExtraParameter(adUnitId, "disable_auto_retries", "true");
        if (Find(adUnitId)) throw std::logic_error("A banner of ad unit " + adUnitId + " already exists");
        BannerInfo entry;
        entry.BannerStyle = std::make_shared<Ads::BannerStyle>(style);
        entry.PlacementName = placementName;
        _createdBanners.emplace_back(adUnitId, std::move(entry));
        // Needs the entry added just above, since SetAdStyle throws without one. It sends the
        // background colour and the position to the plugin.
        SetAdStyle(adUnitId, style);
        m_plugin->SetBannerPlacement(adUnitId, placementName);
        UpdateCustomBannerData(adUnitId, placementName);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) co_return true;
    _logger->LogError("Exception while loading a banner ad.", failure);
    for (auto it = _createdBanners.begin(); it != _createdBanners.end(); ++it) {
        if (it->first == adUnitId) {
            _createdBanners.erase(it);
            break;
        }
    }
    m_plugin->DestroyBanner(adUnitId);
    co_return false;
}

// The placement comes from the table, not from the plugin's record. If the banner was destroyed
// before its click is handled, the event carries no placement.
void ApplovinMaxBannerAdProvider::InvokeAdEvent(AdInfoEvent& ev, const std::string& adUnitId) {
    std::optional<std::string> placement;
    if (auto* entry = Find(adUnitId)) placement = entry->PlacementName;
    EventSafeInvoker::SafeInvoke<const Ads::IAdInfo&>(ev, AdInfo(adUnitId, placement), *_logger);
}

// ShowAd, HideAd and DestroyAd work on a copy of the ad unit: the plugin may call back inside
// the call, and the caller's string may be the one a callback releases (or, for DestroyAd, the
// table's own key).
void ApplovinMaxBannerAdProvider::ShowAd(const std::string& adIdArg) {
    const std::string adId = adIdArg;
    // Entry throws before the plugin is reached if there is no banner. The flag is set before the
    // call, so that GetAdRect already answers for a callback made inside it.
    Entry(adId).IsShown = true;
    m_plugin->ShowBanner(adId);
}

void ApplovinMaxBannerAdProvider::HideAd(const std::string& adIdArg) {
    const std::string adId = adIdArg;
    Entry(adId).IsShown = false;
    m_plugin->HideBanner(adId);
}

void ApplovinMaxBannerAdProvider::DestroyAd(const std::string& adIdArg) {
    const std::string adId = adIdArg;
    // An unknown ad unit is no error here, unlike in ShowAd and HideAd. The entry goes before the
    // plugin call, so a callback made inside it no longer finds the banner.
    _bannerAdMonitor.AdLoadConsumed(adId);
    for (auto it = _createdBanners.begin(); it != _createdBanners.end(); ++it) {
        if (it->first == adId) {
            _createdBanners.erase(it);
            break;
        }
    }
    m_plugin->DestroyBanner(adId);
}

// The table owns the returned style. The pointer ends with the next SetAdStyle or DestroyAd for
// this ad unit.
const Ads::IReadOnlyBannerStyle* ApplovinMaxBannerAdProvider::GetAdStyle(const std::string& adId) {
    auto* entry = Find(adId);
    return entry ? entry->BannerStyle.get() : nullptr;
}

void ApplovinMaxBannerAdProvider::SetAdStyle(const std::string& adId, const Ads::IReadOnlyBannerStyle& style) {
    Entry(adId).BannerStyle = std::make_shared<Ads::BannerStyle>(style.Position(), style.BackgroundColor());
    m_plugin->SetBannerBackgroundColor(adId, ToPlugin(style.BackgroundColor()));
    m_plugin->UpdateBannerPosition(adId, GetMaxBannerPosition(style.Position()));
}

// Scales the plugin's layout by the density and flips the vertical axis, since the layout counts
// from the top and the result from the bottom. With density 2 and a screen 1000 pixels high, a
// layout at x 0, y 450, 320 wide and 50 high gives 0, 1000 - 900 - 100 = 0, 640 and 100.
Ads::AdRect ApplovinMaxBannerAdProvider::GetAdRect(const std::string& adId) {
    auto* entry = Find(adId);
    if (entry == nullptr || !entry->IsShown) return {};
    const auto layout = m_plugin->GetBannerLayout(adId);
    // Compares the squared size, so only a layout whose width and height are both practically zero
    // gives the default rectangle.
    if (layout.width * layout.width + layout.height * layout.height < 9.99999944e-11f) return {};
    const float d = m_plugin->GetScreenDensity();
    const float screenHeight = static_cast<float>(engine::Screen::Height());
    return Ads::AdRect{engine::Mathf::RoundToInt(layout.x * d),
                       engine::Mathf::RoundToInt(screenHeight - layout.y * d - layout.height * d),
                       engine::Mathf::RoundToInt(layout.width * d), engine::Mathf::RoundToInt(layout.height * d)};
}

void ApplovinMaxBannerAdProvider::UpdateAllCustomBannerData() {
    // Loops over a copy, because a change to the table during the calls would invalidate iterators
    // into the vector itself.
    const auto banners = _createdBanners;
    for (const auto& [id, info] : banners) UpdateCustomBannerData(id, info.PlacementName);
}

void ApplovinMaxBannerAdProvider::UpdateCustomBannerData(const std::string& adUnitId, const std::string& placementName) {
    m_plugin->SetBannerCustomData(adUnitId, _analyticsController->MakeBannerAdCustomData(adUnitId, placementName));
}

}  // namespace Nuvio::Sdk::MediationMax
