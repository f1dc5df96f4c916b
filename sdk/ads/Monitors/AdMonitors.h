#pragma once

#include <string>

#include "platform/tasks/Task.h"
#include "sdk/foundation/Ads/BannerStyle.h"

namespace Nuvio::Sdk::MediationMax {

// A plug-in that watches the adverts of one full-screen format around every initialisation,
// load and show of the mediation provider and may veto them. Every operation has a default,
// so a monitor overrides only what it needs. `TFormat` is the format's own interface, so that
// each format's monitors are a type of their own and one class may watch several formats.
template <class TFormat>
class FullScreenAdMonitor {
public:
    virtual ~FullScreenAdMonitor() = default;
    virtual platform::Task<void> Initialize() { return platform::Task<void>::CompletedTask(); }
    // Before every load request (a monitor may prepare the request here).
    virtual platform::Task<void> BeforeAdLoadAsync(const std::string& adUnitId) {
        (void)adUnitId;
        return platform::Task<void>::CompletedTask();
    }
    // After the plugin reported the advert loaded; false makes the load fail.
    virtual platform::Task<bool> ValidateAdLoadAsync(const std::string& adUnitId) {
        (void)adUnitId;
        return platform::Task<bool>::FromResult(true);
    }
    // At every show request; false refuses the show.
    virtual bool ValidateAdCanShow(const std::string& adUnitId) {
        (void)adUnitId;
        return true;
    }
    // The loaded advert is gone (displayed, display failed, load failed or refused, show refused).
    virtual void AdLoadConsumed(const std::string& adUnitId) { (void)adUnitId; }
};

class IRewardedAdMonitor : public FullScreenAdMonitor<IRewardedAdMonitor> {};
class IInterstitialAdMonitor : public FullScreenAdMonitor<IInterstitialAdMonitor> {};

// Banners have no show check; the load hook gets the requested style.
class IBannerAdMonitor {
public:
    virtual ~IBannerAdMonitor() = default;
    virtual platform::Task<void> Initialize() { return platform::Task<void>::CompletedTask(); }
    virtual platform::Task<void> BeforeAdLoadAsync(const std::string& adUnitId,
                                                   const Ads::IReadOnlyBannerStyle& bannerStyle) {
        (void)adUnitId;
        (void)bannerStyle;
        return platform::Task<void>::CompletedTask();
    }
    virtual platform::Task<bool> ValidateAdLoadAsync(const std::string& adUnitId) {
        (void)adUnitId;
        return platform::Task<bool>::FromResult(true);
    }
    // The load failed or the banner was destroyed.
    virtual void AdLoadConsumed(const std::string& adUnitId) { (void)adUnitId; }
};

}  // namespace Nuvio::Sdk::MediationMax
