#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Rect.h"
#include "engine/UI/Document/Button.h"
#include "engine/UI/Document/IntegerField.h"
#include "engine/UI/Document/Label.h"
#include "engine/UI/Document/TextField.h"
#include "engine/UI/Document/UIDocument.h"
#include "sdk/ads/Dummy/DummyRecords.h"
#include "sdk/foundation/Ads/BannerStyle.h"

namespace Nuvio::Sdk::Ads::Dummy {

// A full-screen test page on the UI document of its scene object: it shows the placement
// and the ad unit, and the tester ends the show with its buttons. The page body keeps to the
// device's safe area. The elements are found by name when the page is enabled.
class DummyFullScreenAd : public engine::Behaviour {
public:
    engine::Event<> Closed;
    engine::Event<> FailedToShow;

    void SetAdInfo(const IAdInfo& adInfo);
    const std::optional<AdInfo>& GetAdInfo() const { return m_adInfo; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    virtual void OnClose() = 0;
    virtual void OnFailToShow() = 0;
    virtual void Connect() {}
    void DestroyPage();
    engine::UI::Doc::VisualElement* Root() const;

    engine::UI::UIDocument* _doc = nullptr;
    std::optional<AdInfo> m_adInfo;
    engine::UI::Doc::VisualElement* _background = nullptr;
    engine::UI::Doc::VisualElement* _page = nullptr;
    engine::UI::Doc::Label* _title = nullptr;
    engine::UI::Doc::TextField* _placementNameField = nullptr;
    engine::UI::Doc::TextField* _adUnitIdField = nullptr;
    engine::UI::Doc::Button* _failToShowButton = nullptr;
    engine::UI::Doc::Button* _closeButton = nullptr;
    std::vector<engine::Subscription> m_subscriptions;

private:
    void ShowAdInfo();
    void ApplySafeArea();
};

class DummyInterstitialAd final : public DummyFullScreenAd {
protected:
    // Closed, then the page goes.
    void OnClose() override;
    // FailedToShow, then the page goes.
    void OnFailToShow() override;
};

class DummyRewardedAd final : public DummyFullScreenAd {
public:
    // The reward granted, none until the grant button was pressed.
    const std::optional<AdReward>& Reward() const { return m_reward; }

protected:
    void Connect() override;
    void OnClose() override;
    // FailedToShow, then the close action.
    void OnFailToShow() override;

private:
    void OnGrantReward();
    std::optional<AdReward> m_reward;
    engine::UI::Doc::TextField* _rewardNameField = nullptr;
    engine::UI::Doc::IntegerField* _amountField = nullptr;
    engine::UI::Doc::Button* _grantRewardButton = nullptr;
};

// The test banner: a coloured strip at the top or bottom of the screen, padded to the safe
// area, that reports clicks.
class DummyBannerAd final : public engine::Behaviour {
public:
    engine::Event<> BannerClicked;

    // Throws std::out_of_range for a position other than Top or Bottom (the style is kept).
    void SetBannerStyle(const IReadOnlyBannerStyle& bannerStyle);
    // In screen pixels, origin at the bottom-left corner of the screen.
    engine::Rect GetBannerRect() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ApplyStyle();

    engine::UI::UIDocument* _document = nullptr;
    std::optional<BannerStyle> _currentBannerStyle;
    engine::UI::Doc::VisualElement* _bannerContainer = nullptr;
    engine::UI::Doc::VisualElement* _bannerBackground = nullptr;
    engine::UI::Doc::VisualElement* _banner = nullptr;
    std::vector<engine::Subscription> m_subscriptions;
};

}  // namespace Nuvio::Sdk::Ads::Dummy
