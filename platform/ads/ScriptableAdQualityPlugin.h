#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AdQualityPlugin.h"

namespace platform {

// The ad-quality SDK of this machine, which inspects nothing: every call is recorded, the
// start answers as scripted (at once, or when the test completes it), the states of ad
// units are what the test sets, and verdicts are raised by hand. Callbacks run on the
// calling thread.
class ScriptableAdQualityPlugin final : public AdQualityPlugin {
public:
    enum class StartOutcome { Manual, Succeed, Fail };

    void SetStartOutcome(StartOutcome outcome, std::string errorText = "start refused");
    // Answers a manual start; an absent text is success.
    void CompleteStart(std::optional<std::string> errorText);
    void SetState(const std::string& adUnitId, AdQualityState state);
    void FireAnalyzed(const std::string& adUnitId);
    void FireBlocked(const std::string& adUnitId);
    // When set, the watch calls throw.
    bool m_ThrowOnWatch = false;

    std::vector<std::string> Calls() const;
    size_t CountCalls(const std::string& prefix) const;
    std::optional<AdQualityConfiguration> StartedWith() const;
    size_t WatchedCount() const;

    void Start(AdQualityMediation mediation, const AdQualityConfiguration& configuration,
               std::function<void(std::optional<std::string>)> onComplete) override;
    void WatchRewarded(const std::string& adUnitId) override;
    void WatchInterstitial(const std::string& adUnitId) override;
    void WatchBanner(const std::string& adUnitId, MediationBannerPosition position) override;
    void UnwatchBanner(const std::string& adUnitId) override;
    AdQualityState GetRewardedState(const std::string& adUnitId) override;
    AdQualityState GetInterstitialState(const std::string& adUnitId) override;

private:
    void Record(std::string call);
    void Watch(std::string call);

    mutable std::mutex m_mutex;
    std::vector<std::string> m_calls;
    StartOutcome m_startOutcome = StartOutcome::Succeed;
    std::string m_errorText;
    std::optional<AdQualityConfiguration> m_started;
    std::function<void(std::optional<std::string>)> m_pendingStart;
    std::map<std::string, AdQualityState> m_states;
    size_t m_watched = 0;
};

}  // namespace platform
