#pragma once

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "platform/tasks/Task.h"
#include "platform/tasks/WhenAll.h"
#include "sdk/ads/Monitors/AdMonitors.h"
#include "sdk/foundation/Logging/ILogger.h"

namespace Nuvio::Sdk::MediationMax {

// What a provider asks of all monitors of its format at once. No operation ever fails
// towards the provider: a monitor's exception (thrown or carried by its task) is logged and
// counts as agreement. Initialize and ValidateAdLoadAsync ask one monitor after another,
// BeforeAdLoadAsync starts them all and waits for all of them.
template <class TMonitor>
class AdMonitorBundle {
public:
    AdMonitorBundle(std::vector<std::shared_ptr<TMonitor>> monitors, std::shared_ptr<Logging::ILogger> logger,
                    std::string interfaceName)
        : _monitors(std::move(monitors)), _logger(std::move(logger)), m_interfaceName(std::move(interfaceName)) {}

    platform::Task<void> Initialize() {
        for (const auto& monitor : _monitors) {
            try {
                co_await monitor->Initialize();
            } catch (...) {
                _logger->LogError(Message("Exception", "Initialize"), std::current_exception());
            }
        }
    }

    platform::Task<bool> ValidateAdLoadAsync(std::string adUnitId) {
        bool verdict = true;
        for (const auto& monitor : _monitors) {
            try {
                const bool answer = co_await monitor->ValidateAdLoadAsync(adUnitId);
                verdict = verdict && answer;
            } catch (...) {
                _logger->LogError(Message("Exception", "ValidateAdLoadAsync"), std::current_exception());
            }
        }
        co_return verdict;
    }

    void AdLoadConsumed(const std::string& adUnitId) {
        for (const auto& monitor : _monitors) {
            try {
                monitor->AdLoadConsumed(adUnitId);
            } catch (...) {
                _logger->LogError(Message("Exception", "AdLoadConsumed"), std::current_exception());
            }
        }
    }

    size_t Count() const { return _monitors.size(); }

protected:
    // Starts `call` on every monitor in list order (a call that throws becomes a failed
    // task, so the later monitors still run), then waits for all of them; the first failure
    // is logged once.
    template <class Call>
    platform::Task<void> SafeWhenAll(Call call) {
        std::vector<platform::Task<void>> tasks;
        tasks.reserve(_monitors.size());
        for (const auto& monitor : _monitors) tasks.push_back(SafeBeforeAdLoadAsync(*monitor, call));
        try {
            co_await platform::WhenAll(std::move(tasks));
        } catch (...) {
            _logger->LogError(Message("Error", "BeforeAdLoadAsync"), std::current_exception());
        }
    }

    std::string Message(const char* kind, const char* operation) const {
        return std::string(kind) + " while calling " + m_interfaceName + "." + operation;
    }

    std::vector<std::shared_ptr<TMonitor>> _monitors;
    std::shared_ptr<Logging::ILogger> _logger;

private:
    template <class Call>
    static platform::Task<void> SafeBeforeAdLoadAsync(TMonitor& monitor, Call& call) {
        try {
            return call(monitor);
        } catch (...) {
            return platform::Task<void>::FromException(std::current_exception());
        }
    }

    std::string m_interfaceName;
};

// The full-screen bundles add the show check.
template <class TMonitor>
class FullScreenAdMonitorBundle : public AdMonitorBundle<TMonitor> {
public:
    using AdMonitorBundle<TMonitor>::AdMonitorBundle;

    platform::Task<void> BeforeAdLoadAsync(const std::string& adUnitId) {
        return this->SafeWhenAll([adUnitId](TMonitor& monitor) { return monitor.BeforeAdLoadAsync(adUnitId); });
    }

    // Every monitor is asked, also after a refusal; a throwing one leaves the verdict as it was.
    bool ValidateAdCanShow(const std::string& adUnitId) {
        bool verdict = true;
        for (const auto& monitor : this->_monitors) {
            try {
                const bool answer = monitor->ValidateAdCanShow(adUnitId);
                verdict = verdict && answer;
            } catch (...) {
                this->_logger->LogError(this->Message("Exception", "ValidateAdCanShow"), std::current_exception());
            }
        }
        return verdict;
    }
};

class RewardedAdMonitorBundle final : public FullScreenAdMonitorBundle<IRewardedAdMonitor> {
public:
    RewardedAdMonitorBundle(std::vector<std::shared_ptr<IRewardedAdMonitor>> monitors,
                            std::shared_ptr<Logging::ILogger> logger)
        : FullScreenAdMonitorBundle(std::move(monitors), std::move(logger), "IRewardedAdMonitor") {}
};

class InterstitialAdMonitorBundle final : public FullScreenAdMonitorBundle<IInterstitialAdMonitor> {
public:
    InterstitialAdMonitorBundle(std::vector<std::shared_ptr<IInterstitialAdMonitor>> monitors,
                                std::shared_ptr<Logging::ILogger> logger)
        : FullScreenAdMonitorBundle(std::move(monitors), std::move(logger), "IInterstitialAdMonitor") {}
};

class BannerAdMonitorBundle final : public AdMonitorBundle<IBannerAdMonitor> {
public:
    BannerAdMonitorBundle(std::vector<std::shared_ptr<IBannerAdMonitor>> monitors,
                          std::shared_ptr<Logging::ILogger> logger)
        : AdMonitorBundle(std::move(monitors), std::move(logger), "IBannerAdMonitor") {}

    platform::Task<void> BeforeAdLoadAsync(const std::string& adUnitId, const Ads::IReadOnlyBannerStyle& bannerStyle) {
        Ads::BannerStyle style(bannerStyle.Position(), bannerStyle.BackgroundColor());
        return SafeWhenAll([adUnitId, style](IBannerAdMonitor& monitor) {
            return monitor.BeforeAdLoadAsync(adUnitId, style);
        });
    }
};

}  // namespace Nuvio::Sdk::MediationMax
