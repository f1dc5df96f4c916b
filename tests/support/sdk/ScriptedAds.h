#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sdk/foundation/Ads/Adverts.h"

namespace Nuvio::Sdk::Testing {

// What a scripted full-screen service does when asked to show.
enum class ScriptedShow {
    Wait,     // nothing until the test calls Complete or Fail
    Succeed,  // shown, (rewarded: reward earned,) hidden, at once
    Fail      // show failed, at once
};

// A rewarded service whose availability and outcomes a test decides. Records every show.
class ScriptedRewardedAds final : public Ads::IRewardedAds {
public:
    bool IsAdAvailable() override { return m_Available; }
    void ShowAd(std::string_view placementName) override;
    Ads::RewardedAdEvents& Events() override { return m_events; }

    // Changes availability and raises AdAvailabilityChanged when it flips.
    void SetAvailable(bool available);
    // Finishes the pending show: shown, reward earned, hidden.
    void Complete(const std::string& rewardName = "reward", int32_t amount = 1);
    void Fail();

    bool m_Available = false;
    ScriptedShow m_OnShow = ScriptedShow::Wait;
    std::string m_AdUnitId = "rewarded-unit";
    std::vector<std::string> m_Shows;

private:
    Ads::RewardedAdEvents m_events;
};

class ScriptedInterstitialAds final : public Ads::IInterstitialAds {
public:
    bool IsAdAvailable() override { return m_Available; }
    bool IsHighValueAdAvailable() override { return m_HighValueAvailable; }
    void ShowAd(std::string_view placementName) override;
    Ads::InterstitialAdEvents& Events() override { return m_events; }

    void SetAvailable(bool available);
    void Complete();
    void Fail();

    bool m_Available = false;
    bool m_HighValueAvailable = false;
    ScriptedShow m_OnShow = ScriptedShow::Wait;
    std::string m_AdUnitId = "interstitial-unit";
    std::vector<std::string> m_Shows;

private:
    Ads::InterstitialAdEvents m_events;
};

class ScriptedBannerAds final : public Ads::IBannerAds {
public:
    void LoadAd(std::string_view placementName) override;
    void ShowAd() override { ++m_ShowCalls; m_Visible = true; }
    void HideAd() override { m_Visible = false; }
    void DestroyAd() override { ++m_DestroyCalls; m_Visible = false; }
    Ads::AdRect GetAdRect() override { return m_Visible ? m_Rect : Ads::AdRect{}; }
    const Ads::IReadOnlyBannerStyle& GetAdStyle() override { return m_Style; }
    void SetAdStyle(const Ads::IReadOnlyBannerStyle& style) override {
        m_Style = Ads::BannerStyle(style.Position(), style.BackgroundColor());
    }
    Ads::BannerAdEvents& Events() override { return m_events; }

    bool m_LoadSucceeds = true;
    bool m_Visible = false;
    Ads::AdRect m_Rect{0, 0, 1080, 150};
    Ads::BannerStyle m_Style;
    std::string m_AdUnitId = "banner-unit";
    std::vector<std::string> m_Loads;
    int m_ShowCalls = 0;
    int m_DestroyCalls = 0;

private:
    Ads::BannerAdEvents m_events;
};

// The three scripted services behind a real advert facade.
struct ScriptedAds {
    std::shared_ptr<ScriptedRewardedAds> Rewarded = std::make_shared<ScriptedRewardedAds>();
    std::shared_ptr<ScriptedInterstitialAds> Interstitial = std::make_shared<ScriptedInterstitialAds>();
    std::shared_ptr<ScriptedBannerAds> Banner = std::make_shared<ScriptedBannerAds>();
    std::shared_ptr<Ads::Adverts> Facade = std::make_shared<Ads::Adverts>(Rewarded, Interstitial, Banner);

    // Makes this the SDK's advert facade and completes the SDK's initialisation.
    void Install();
    // Removes the facade and puts the SDK back to "not initialised".
    static void Uninstall();
};

}  // namespace Nuvio::Sdk::Testing
