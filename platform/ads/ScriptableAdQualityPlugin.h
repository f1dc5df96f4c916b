#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ads/AdQualityPlugin.h"
#include "platform/ads/MediationPlugin.h"

namespace platform {

// The ad-quality SDK of this machine, which inspects nothing: every call is recorded, the
// start answers as scripted (at once, or when the test completes it), the states of ad
// units are what the test sets, and verdicts are raised by hand or, when a verdict is set,
// for every watched advert that the observed mediation plugin reports loaded (as the real
// SDK judges what the mediation plugin delivers). Hand-raised callbacks run on the calling
// thread, judged ones on the main thread.
class ScriptableAdQualityPlugin final : public AdQualityPlugin {
public:
    enum class StartOutcome { Manual, Succeed, Fail };
    // What a watched advert that the mediation plugin loaded is judged: not at all (the test
    // raises the verdicts), analysed or blocked.
    enum class Verdict { Manual, Analyzed, Blocked };

    ScriptableAdQualityPlugin() = default;
    ~ScriptableAdQualityPlugin() override;
    ScriptableAdQualityPlugin(const ScriptableAdQualityPlugin&) = delete;
    ScriptableAdQualityPlugin& operator=(const ScriptableAdQualityPlugin&) = delete;

    void SetVerdict(Verdict verdict);
    // Judges the loads of this mediation plugin (one at a time; a later call replaces it).
    void Observe(const std::shared_ptr<MediationPlugin>& mediation);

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
    void Watch(std::string call, const std::string& adUnitId);
    void Judge(const std::string& adUnitId);
    void StopObserving();

    mutable std::mutex m_mutex;
    std::vector<std::string> m_calls;
    StartOutcome m_startOutcome = StartOutcome::Succeed;
    std::string m_errorText;
    std::optional<AdQualityConfiguration> m_started;
    std::function<void(std::optional<std::string>)> m_pendingStart;
    std::map<std::string, AdQualityState> m_states;
    size_t m_watched = 0;
    std::set<std::string> m_watchedUnits;
    Verdict m_verdict = Verdict::Manual;
    std::weak_ptr<MediationPlugin> m_observed;
    std::vector<std::function<void(MediationPlugin&)>> m_unsubscribe;
    // Judgements posted to the main thread check it.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace platform
