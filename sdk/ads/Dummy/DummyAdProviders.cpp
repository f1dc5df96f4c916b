/*
 * Plays the ad services with test pages: a load waits or asks the tester, a show opens a page, and
 * the outcome goes out as events through EventSafeInvoker. The two full-screen providers keep a
 * loaded flag, which a successful load sets and an opened page clears, so one loaded advert opens
 * one page. The banner provider needs InitializeAsync to finish first, because a load creates the
 * view from the template fetched there; afterwards showing and hiding only switch that view on and
 * off.
 */
#include "sdk/ads/Dummy/DummyAdProviders.h"

#include <cmath>
#include <stdexcept>

#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Resources.h"
#include "platform/tasks/Delay.h"
#include "sdk/ads/Contract/EventSafeInvoker.h"
#include "sdk/ads/Dummy/LoadAdPrompts.h"
#include "sdk/config/Catalog/Config.h"
#include "sdk/foundation/Logging/LoggerFactory.h"

namespace Nuvio::Sdk::Ads::Dummy {

using MediationMax::EventSafeInvoker;

namespace {
const char* NameOf(DummyFormat format) {
    switch (format) {
        case DummyFormat::Rewarded: return "Rewarded";
        case DummyFormat::Interstitial: return "Interstitial";
        case DummyFormat::Banner: return "Banner";
    }
    return "Banner";
}

DummyAdsConfig::Seconds DurationOf(const DummyAdsConfig& config, DummyFormat format) {
    switch (format) {
        case DummyFormat::Rewarded: return config.RewardedLoadDuration();
        case DummyFormat::Interstitial: return config.InterstitialLoadDuration();
        case DummyFormat::Banner: return config.BannerLoadDuration();
    }
    return DummyAdsConfig::Seconds(0);
}

engine::Template* LoadTemplate(const char* path) { return engine::Resources::Load<engine::Template>(path); }
}  // namespace

// The id and the clock are taken by value, because the coroutine may still need them after the
// caller's own objects are gone.
platform::Task<bool> WaitForDummyLoad(std::string adUnitId, DummyFormat format, std::shared_ptr<platform::IClock> clock) {
    auto config = Configuration::Config::GetHandle<DummyAdsConfig>()->Config();
    const DummyAdsConfig settings = config ? *config : DummyAdsConfig{};
    const auto duration = DurationOf(settings, format);
    if (settings.ShowAdPrompts) co_return co_await LoadAdPromptContainer::Show(std::move(adUnitId), NameOf(format), duration);
    co_await platform::Delay(std::chrono::duration_cast<platform::Duration>(duration), {}, std::move(clock));
    co_return true;
}

// ---- full-screen ----

DummyFullScreenCore::DummyFullScreenCore(DummyFormat format, std::shared_ptr<platform::IClock> clock,
                                         std::shared_ptr<Logging::ILogger> logger)
    : m_logger(std::move(logger)), m_format(format), m_clock(std::move(clock)) {}

// The type argument is spelled out because deduction from the argument would give IAdInfo by
// value, which contradicts the event's reference type. Handlers get a reference, so one that keeps
// the data must copy it.
void DummyFullScreenCore::Raise(const AdInfoEvent& ev, const IAdInfo& info) const {
    EventSafeInvoker::SafeInvoke<const IAdInfo&>(ev, info, *m_logger);
}

platform::Task<bool> DummyFullScreenCore::Load(std::string adUnitId) {
    if (_isAdLoaded) co_return true;
    const bool loaded = co_await WaitForDummyLoad(adUnitId, m_format, m_clock);
    const AdInfo info(adUnitId, std::nullopt);
    if (loaded) {
        // Set before the event, so an AdLoaded handler can show the advert at once.
        _isAdLoaded = true;
        Raise(m_loaded, info);
    } else {
        Raise(m_loadFailed, info);
    }
    co_return _isAdLoaded;
}

template <class TService, class TPage>
DummyFullScreenAdProvider<TService, TPage>::DummyFullScreenAdProvider(DummyFormat format,
                                                                      std::shared_ptr<platform::IClock> clock,
                                                                      std::shared_ptr<Logging::ILogger> logger,
                                                                      const char* pagePath, const char* kind)
    : m_core(format, std::move(clock), std::move(logger)),
      m_pageTemplate(LoadTemplate(pagePath)),
      m_pagePath(pagePath),
      m_kind(kind) {}

template <class TService, class TPage>
void DummyFullScreenAdProvider<TService, TPage>::ShowAd(const std::string& adId, const std::string& placementName) {
    const AdInfo info(adId, placementName);
    if (!m_core._isAdLoaded) {
        m_core.Raise(m_core.m_showFailed, info);
        return;
    }
    engine::GameObject* go = m_pageTemplate ? engine::Instantiate(m_pageTemplate.Get()) : nullptr;
    auto* page = go ? go->GetComponent<TPage>() : nullptr;
    // A missing template and a missing page component both end here. The loaded flag stays set, so
    // the advert is not used up by a page that never opened.
    if (!page) {
        m_core.m_logger->LogError(std::string("No ") + m_kind + " test page at " + m_pagePath);
        if (go) engine::Object::Destroy(go);
        m_core.Raise(m_core.m_showFailed, info);
        return;
    }
    page->SetAdInfo(info);
    m_page = page;
    m_failed = page->FailedToShow.Subscribe([this] { OnPageFailed(); });
    m_closed = page->Closed.Subscribe([this] { OnPageClosed(); });
    // Cleared before AdShown goes out, so a handler that starts the next load gets a real one
    // instead of the immediate true for a loaded advert.
    m_core._isAdLoaded = false;
    m_core.Raise(m_core.m_shown, info);
}

// The constructor and ShowAd are defined here and not in the header, so a further pair of service
// and page needs its own line.
template class DummyFullScreenAdProvider<IInterstitialAdService, DummyInterstitialAd>;
template class DummyFullScreenAdProvider<IRewardedAdService, DummyRewardedAd>;

DummyInterstitialAdProvider::DummyInterstitialAdProvider(std::shared_ptr<platform::IClock> clock)
    : DummyFullScreenAdProvider(DummyFormat::Interstitial, std::move(clock),
                                Logging::LoggerFactory::Create<DummyInterstitialAdProvider>(), c_PagePath,
                                "interstitial") {}

// Reports only: the interstitial page destroys itself after FailedToShow and raises no Closed, so
// a failed show has no AdHidden.
void DummyInterstitialAdProvider::OnPageFailed() {
    if (auto* page = m_page.Get(); page && page->GetAdInfo()) m_core.Raise(m_core.m_showFailed, *page->GetAdInfo());
}

void DummyInterstitialAdProvider::OnPageClosed() {
    DummyInterstitialAd* page = m_page.Get();
    if (!page) return;
    const std::optional<AdInfo> info = page->GetAdInfo();
    // Both end before AdHidden, so the page can report no second outcome while the handlers run.
    m_closed.Unsubscribe();
    m_failed.Unsubscribe();
    if (info) m_core.Raise(m_core.m_hidden, *info);
    engine::Object::Destroy(page->GetGameObject());
    m_page = nullptr;
}

DummyRewardedAdProvider::DummyRewardedAdProvider(std::shared_ptr<platform::IClock> clock)
    : DummyFullScreenAdProvider(DummyFormat::Rewarded, std::move(clock),
                                Logging::LoggerFactory::Create<DummyRewardedAdProvider>(), c_PagePath, "rewarded") {}

// The rewarded page raises Closed right after FailedToShow. EndShow drops that subscription and
// the page first, so a failed show gives AdShowFailed and no AdHidden.
void DummyRewardedAdProvider::OnPageFailed() {
    DummyRewardedAd* page = m_page.Get();
    if (!page) return;
    const std::optional<AdInfo> info = page->GetAdInfo();
    if (info) m_core.Raise(m_core.m_showFailed, *info);
    EndShow();
}

void DummyRewardedAdProvider::OnPageClosed() {
    DummyRewardedAd* page = m_page.Get();
    if (!page) return;
    const std::optional<AdInfo> info = page->GetAdInfo();
    const std::optional<AdReward> reward = page->Reward();
    if (info) {
        // AdHidden comes before the reward, so a listener must not take it as proof that none was
        // earned. A plain close leaves the reward empty and raises AdHidden alone.
        m_core.Raise(m_core.m_hidden, *info);
        if (reward)
            EventSafeInvoker::SafeInvoke<const IAdInfo&, const IAdReward&>(m_rewardEarned, *info, *reward, *m_core.m_logger);
    }
    EndShow();
}

void DummyRewardedAdProvider::EndShow() {
    m_closed.Unsubscribe();
    m_failed.Unsubscribe();
    if (auto* page = m_page.Get()) engine::Object::Destroy(page->GetGameObject());
    m_page = nullptr;
}

// ---- banner ----

DummyBannerAdProvider::DummyBannerAdProvider(std::shared_ptr<platform::IClock> clock)
    : m_clock(std::move(clock)), m_logger(Logging::LoggerFactory::Create<DummyBannerAdProvider>()) {}

DummyBannerAdProvider::~DummyBannerAdProvider() = default;

// Stores the template at once when the resource is already there, otherwise from the completion
// callback. The template is not checked here; AdoptView throws if it is missing.
platform::Task<void> DummyBannerAdProvider::InitializeAsync() {
    m_request = engine::Resources::LoadAsync<engine::Template>(c_ViewPath);
    if (m_request->IsDone()) {
        m_viewTemplate = m_request->Get<engine::Template>();
        return platform::Task<void>::CompletedTask();
    }
    auto done = std::make_shared<platform::TaskCompletionSource<void>>();
    m_requestDone = m_request->onCompleted().Subscribe([this, done] {
        m_viewTemplate = m_request->Get<engine::Template>();
        done->TrySetResult();
    });
    return done->GetTask();
}

DummyBannerAd& DummyBannerAdProvider::LiveView(const char* operation) const {
    DummyBannerAd* view = View();
    if (!view) throw std::logic_error(std::string(operation) + ": there is no banner");
    return *view;
}

// Showing and hiding switch the object on and off but keep the view, so CanShowAd stays true while
// the banner is hidden.
void DummyBannerAdProvider::ShowAd(const std::string&) { LiveView("ShowAd").GetGameObject()->SetActive(true); }
void DummyBannerAdProvider::HideAd(const std::string&) { LiveView("HideAd").GetGameObject()->SetActive(false); }

// LiveView throws before anything changes. The style is kept, so GetAdStyle still answers
// afterwards.
void DummyBannerAdProvider::DestroyAd(const std::string&) {
    engine::Object::Destroy(LiveView("DestroyAd").GetGameObject());
    _instantiatedBannerAd = nullptr;
    m_viewClicked.Unsubscribe();
}

void DummyBannerAdProvider::SetAdStyle(const std::string&, const IReadOnlyBannerStyle& style) {
    // Stored even without a view, and before the view can reject the position. A later successful
    // load replaces it with the style given to that load.
    _currentStyle.emplace(style.Position(), style.BackgroundColor());
    if (auto* view = View()) view->SetBannerStyle(style);
}

platform::Task<bool> DummyBannerAdProvider::LoadAdAsync(const std::string& adUnitId, const std::string& placementName,
                                                        const IReadOnlyBannerStyle& style) {
    // Copies the style, because the caller's object may be gone when the wait ends.
    return Load(adUnitId, placementName, BannerStyle(style.Position(), style.BackgroundColor()));
}

platform::Task<bool> DummyBannerAdProvider::Load(std::string adUnitId, std::string placementName, BannerStyle style) {
    const AdInfo info(adUnitId, placementName);
    const bool loaded = co_await WaitForDummyLoad(adUnitId, DummyFormat::Banner, m_clock);
    if (loaded) {
        AdoptView(info, style);
    } else {
        EventSafeInvoker::SafeInvoke<const IAdInfo&>(m_loadFailed, info, *m_logger);
    }
    co_return loaded;
}

void DummyBannerAdProvider::AdoptView(const AdInfo& info, const BannerStyle& style) {
    // InitializeAsync has to have stored the template by the time the wait ends, not when the load
    // begins.
    if (!m_viewTemplate) throw std::logic_error(std::string("A banner load needs the view template: ") + c_ViewPath);
    engine::GameObject* go = engine::Instantiate(m_viewTemplate.Get());
    auto* view = go->GetComponent<DummyBannerAd>();
    if (!view) {
        engine::Object::Destroy(go);
        throw std::logic_error(std::string("The banner template has no DummyBannerAd: ") + c_ViewPath);
    }
    engine::Object::DontDestroyOnLoad(go);
    // Only the newest view is controlled: an earlier one left without DestroyAd goes.
    if (DummyBannerAd* earlier = View()) engine::Object::Destroy(earlier->GetGameObject());
    _instantiatedBannerAd = view;
    // The record is captured by value, so clicks name the advert of the load that created this
    // view, also after AdoptView returns.
    m_viewClicked = view->BannerClicked.Subscribe(
        [this, info] { EventSafeInvoker::SafeInvoke<const IAdInfo&>(m_clicked, info, *m_logger); });
    // Both calls go through View, so they need the new view in place. Hiding comes before
    // AdLoaded, or a handler that shows the banner at once would be undone.
    SetAdStyle(info.AdUnitId(), style);
    HideAd(info.AdUnitId());
    EventSafeInvoker::SafeInvoke<const IAdInfo&>(m_loaded, info, *m_logger);
}

AdRect DummyBannerAdProvider::GetAdRect(const std::string&) {
    DummyBannerAd* view = View();
    // A hidden banner gives the same empty answer as no banner.
    if (!view || !view->GetGameObject()->ActiveInHierarchy()) return {};
    const engine::Rect rect = view->GetBannerRect();
    // Halves go to the even neighbour (the default rounding mode).
    auto round = [](float v) { return static_cast<int32_t>(std::nearbyint(v)); };
    // Each number is rounded by itself: x 10.5 becomes 10, x 11.5 becomes 12 and width 320.6
    // becomes 321.
    return AdRect{round(rect.x), round(rect.y), round(rect.width), round(rect.height)};
}

}  // namespace Nuvio::Sdk::Ads::Dummy
