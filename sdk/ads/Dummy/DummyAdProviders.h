#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/AsyncOperation.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Template.h"
#include "platform/tasks/IClock.h"
#include "sdk/ads/Contract/AdProviders.h"
#include "sdk/ads/Dummy/DummyAdPages.h"
#include "sdk/ads/Dummy/DummyAdsConfig.h"
#include "sdk/foundation/Logging/ILogger.h"

namespace Nuvio::Sdk::Ads::Dummy {

enum class DummyFormat { Rewarded, Interstitial, Banner };

// The load every dummy provider makes: with prompts on, the tester ends it on screen;
// otherwise it waits the format's configured time and succeeds. The configuration is read
// anew at every load.
platform::Task<bool> WaitForDummyLoad(std::string adUnitId, DummyFormat format, std::shared_ptr<platform::IClock> clock);

// What the two full-screen dummy providers share: the events, the loaded flag and the load.
// Clicks and revenue are never reported. Main thread.
class DummyFullScreenCore {
public:
    using AdInfoEvent = AdEvent<const IAdInfo&>;
    DummyFullScreenCore(DummyFormat format, std::shared_ptr<platform::IClock> clock, std::shared_ptr<Logging::ILogger> logger);

    // True at once while an advert is loaded (no event); otherwise AdLoaded or AdLoadFailed.
    platform::Task<bool> Load(std::string adUnitId);
    void Raise(const AdInfoEvent& ev, const IAdInfo& info) const;

    AdInfoEvent m_loaded, m_loadFailed, m_shown, m_showFailed, m_hidden;
    AdInfoEvent m_clicked{true};
    AdEvent<const RevenueData&> m_revenuePaid{true};
    bool _isAdLoaded = false;
    std::shared_ptr<Logging::ILogger> m_logger;

private:
    DummyFormat m_format;
    std::shared_ptr<platform::IClock> m_clock;
};

// A full-screen dummy provider over its test page: CanShowAd is the loaded flag, a show
// opens the page and the page's outcome ends it (the formats differ only in how). Main thread.
template <class TService, class TPage>
class DummyFullScreenAdProvider : public TService {
public:
    platform::Task<void> InitializeAsync() override { return platform::Task<void>::CompletedTask(); }
    bool CanShowAd(const std::string&) override { return m_core._isAdLoaded; }
    void ShowAd(const std::string& adId, const std::string& placementName) override;
    platform::Task<bool> LoadAdAsync(const std::string& adUnitId) override { return m_core.Load(adUnitId); }

    AdEvent<const IAdInfo&>& AdLoaded() override { return m_core.m_loaded; }
    AdEvent<const IAdInfo&>& AdLoadFailed() override { return m_core.m_loadFailed; }
    AdEvent<const IAdInfo&>& AdShown() override { return m_core.m_shown; }
    AdEvent<const IAdInfo&>& AdShowFailed() override { return m_core.m_showFailed; }
    AdEvent<const IAdInfo&>& AdHidden() override { return m_core.m_hidden; }
    AdEvent<const IAdInfo&>& AdClicked() override { return m_core.m_clicked; }
    AdEvent<const RevenueData&>& AdRevenuePaid() override { return m_core.m_revenuePaid; }

    // The page on screen, or null.
    TPage* Page() const { return m_page.Get(); }

protected:
    // `pagePath`: the page template's resource; `kind`: "rewarded" or "interstitial".
    DummyFullScreenAdProvider(DummyFormat format, std::shared_ptr<platform::IClock> clock,
                              std::shared_ptr<Logging::ILogger> logger, const char* pagePath, const char* kind);

    virtual void OnPageClosed() = 0;
    virtual void OnPageFailed() = 0;

    DummyFullScreenCore m_core;
    engine::Ref<TPage> m_page;
    engine::Subscription m_closed, m_failed;

private:
    engine::Ref<engine::Template> m_pageTemplate;
    const char* m_pagePath;
    const char* m_kind;
};

class DummyInterstitialAdProvider final : public DummyFullScreenAdProvider<IInterstitialAdService, DummyInterstitialAd> {
public:
    static constexpr const char* c_PagePath = "NuvioDummyAds/InterstitialAd";
    explicit DummyInterstitialAdProvider(std::shared_ptr<platform::IClock> clock = nullptr);

private:
    void OnPageClosed() override;
    void OnPageFailed() override;
};

class DummyRewardedAdProvider final : public DummyFullScreenAdProvider<IRewardedAdService, DummyRewardedAd> {
public:
    static constexpr const char* c_PagePath = "NuvioDummyAds/RewardedAd";
    explicit DummyRewardedAdProvider(std::shared_ptr<platform::IClock> clock = nullptr);

    AdEvent<const IAdInfo&, const IAdReward&>& AdRewardEarned() override { return m_rewardEarned; }

private:
    void OnPageClosed() override;
    void OnPageFailed() override;
    // The show's end: stop listening to the page and remove it.
    void EndShow();

    AdEvent<const IAdInfo&, const IAdReward&> m_rewardEarned;
};

// The dummy banner: a successful load creates the banner view (kept across scene loads,
// hidden until shown). The ad ids are ignored: there is one banner. Main thread.
class DummyBannerAdProvider final : public IBannerAdService {
public:
    static constexpr const char* c_ViewPath = "NuvioDummyAds/BannerAd";
    explicit DummyBannerAdProvider(std::shared_ptr<platform::IClock> clock = nullptr);
    ~DummyBannerAdProvider() override;

    // Loads the view template; completes once it is there.
    platform::Task<void> InitializeAsync() override;
    bool CanShowAd(const std::string&) override { return View() != nullptr; }
    // ShowAd, HideAd and DestroyAd throw std::logic_error without a live banner view.
    void ShowAd(const std::string& adId) override;
    void HideAd(const std::string& adId) override;
    void DestroyAd(const std::string& adId) override;
    const IReadOnlyBannerStyle* GetAdStyle(const std::string&) override { return _currentStyle ? &*_currentStyle : nullptr; }
    void SetAdStyle(const std::string& adId, const IReadOnlyBannerStyle& style) override;
    platform::Task<bool> LoadAdAsync(const std::string& adUnitId, const std::string& placementName,
                                     const IReadOnlyBannerStyle& style) override;
    AdRect GetAdRect(const std::string& adId) override;

    AdEvent<const IAdInfo&>& AdLoaded() override { return m_loaded; }
    AdEvent<const IAdInfo&>& AdLoadFailed() override { return m_loadFailed; }
    AdEvent<const IAdInfo&>& AdClicked() override { return m_clicked; }
    AdEvent<const RevenueData&>& AdRevenuePaid() override { return m_revenuePaid; }

    DummyBannerAd* View() const { return _instantiatedBannerAd.Get(); }

private:
    platform::Task<bool> Load(std::string adUnitId, std::string placementName, BannerStyle style);
    // Creates the view for a successful load and raises AdLoaded.
    void AdoptView(const AdInfo& info, const BannerStyle& style);
    DummyBannerAd& LiveView(const char* operation) const;

    AdEvent<const IAdInfo&> m_loaded, m_loadFailed, m_clicked;
    AdEvent<const RevenueData&> m_revenuePaid{true};
    engine::Ref<engine::Template> m_viewTemplate;
    std::shared_ptr<engine::ResourceRequest> m_request;
    engine::Subscription m_requestDone, m_viewClicked;
    engine::Ref<DummyBannerAd> _instantiatedBannerAd;
    std::optional<BannerStyle> _currentStyle;
    std::shared_ptr<platform::IClock> m_clock;
    std::shared_ptr<Logging::ILogger> m_logger;
};

}  // namespace Nuvio::Sdk::Ads::Dummy
