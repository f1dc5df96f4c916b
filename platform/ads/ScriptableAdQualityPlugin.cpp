/*
 * Holds the process-wide ad-quality plugin and a scripted one that logs calls and gives verdicts
 * to order. The watch calls put ad unit ids in a set; Observe subscribes Judge to the Loaded
 * callbacks of a mediation plugin, and Judge raises AdAnalyzed or AdBlocked for an id found in
 * that set. So a verdict comes by itself only after a watch, an Observe and a SetVerdict other
 * than Manual. The mutex is released before a callback runs, so a handler may call the plugin
 * again.
 */
#include "platform/ads/ScriptableAdQualityPlugin.h"

#include <stdexcept>
#include <utility>

#include "platform/tasks/MainThreadContext.h"

namespace platform {
namespace {
std::mutex g_instanceMutex;
std::shared_ptr<AdQualityPlugin>& Slot() {
    static auto* slot = new std::shared_ptr<AdQualityPlugin>();
    return *slot;
}
}  // namespace

const char* ToString(AdQualityState state) {
    switch (state) {
        case AdQualityState::Unknown: return "Unknown";
        case AdQualityState::Analyzing: return "Analyzing";
        case AdQualityState::Verified: return "Verified";
        case AdQualityState::Blocked: return "Blocked";
    }
    return "Unknown";
}

std::shared_ptr<AdQualityPlugin> AdQualityPlugin::Instance() {
    std::lock_guard lock(g_instanceMutex);
    if (!Slot()) Slot() = std::make_shared<ScriptableAdQualityPlugin>();
    return Slot();
}

void AdQualityPlugin::SetInstance(std::shared_ptr<AdQualityPlugin> plugin) {
    // Declared before the lock: locals are destroyed in reverse order, so the mutex is free again
    // when the old plugin may be destroyed.
    std::shared_ptr<AdQualityPlugin> old;
    std::lock_guard lock(g_instanceMutex);
    old = std::exchange(Slot(), std::move(plugin));
}

void ScriptableAdQualityPlugin::SetStartOutcome(StartOutcome outcome, std::string errorText) {
    std::lock_guard lock(m_mutex);
    m_startOutcome = outcome;
    m_errorText = std::move(errorText);
}

void ScriptableAdQualityPlugin::CompleteStart(std::optional<std::string> errorText) {
    std::function<void(std::optional<std::string>)> pending;
    {
        std::lock_guard lock(m_mutex);
        // Taking the callback out limits it to one answer: a second CompleteStart finds nothing
        // and does nothing.
        pending = std::exchange(m_pendingStart, nullptr);
    }
    if (pending) pending(std::move(errorText));
}

void ScriptableAdQualityPlugin::SetState(const std::string& adUnitId, AdQualityState state) {
    std::lock_guard lock(m_mutex);
    m_states[adUnitId] = state;
}

void ScriptableAdQualityPlugin::FireAnalyzed(const std::string& adUnitId) { AdAnalyzed.Raise(AdQualityIncident{adUnitId}); }
void ScriptableAdQualityPlugin::FireBlocked(const std::string& adUnitId) { AdBlocked.Raise(AdQualityIncident{adUnitId}); }

std::vector<std::string> ScriptableAdQualityPlugin::Calls() const {
    std::lock_guard lock(m_mutex);
    return m_calls;
}

size_t ScriptableAdQualityPlugin::CountCalls(const std::string& prefix) const {
    std::lock_guard lock(m_mutex);
    size_t n = 0;
    for (const auto& call : m_calls)
        if (call.rfind(prefix, 0) == 0) ++n;
    return n;
}

std::optional<AdQualityConfiguration> ScriptableAdQualityPlugin::StartedWith() const {
    std::lock_guard lock(m_mutex);
    return m_started;
}

size_t ScriptableAdQualityPlugin::WatchedCount() const {
    std::lock_guard lock(m_mutex);
    // Counts the watch calls that went through, not distinct units: watching one banner twice
    // gives 2, and UnwatchBanner does not lower it.
    return m_watched;
}

void ScriptableAdQualityPlugin::Record(std::string call) {
    std::lock_guard lock(m_mutex);
    m_calls.push_back(std::move(call));
}

void ScriptableAdQualityPlugin::Watch(std::string call, const std::string& adUnitId) {
    // Throws before anything changes, so a refused watch leaves no log entry, no count and no
    // watched id.
    if (m_ThrowOnWatch) throw std::runtime_error("the ad-quality SDK refused to watch");
    std::lock_guard lock(m_mutex);
    ++m_watched;
    m_calls.push_back(std::move(call));
    m_watchedUnits.insert(adUnitId);
}

ScriptableAdQualityPlugin::~ScriptableAdQualityPlugin() { StopObserving(); }

void ScriptableAdQualityPlugin::SetVerdict(Verdict verdict) {
    std::lock_guard lock(m_mutex);
    m_verdict = verdict;
}

void ScriptableAdQualityPlugin::StopObserving() {
    std::vector<std::function<void(MediationPlugin&)>> unsubscribe;
    std::shared_ptr<MediationPlugin> observed;
    {
        std::lock_guard lock(m_mutex);
        unsubscribe.swap(m_unsubscribe);
        // Only a weak reference is kept, so for a plugin that is already gone the removers are
        // dropped without being run.
        observed = m_observed.lock();
        m_observed.reset();
    }
    if (observed)
        for (auto& remove : unsubscribe) remove(*observed);
}

void ScriptableAdQualityPlugin::Observe(const std::shared_ptr<MediationPlugin>& mediation) {
    // Drops the old subscriptions first, so observing the same plugin again does not judge each
    // load twice. A null plugin just ends the observation.
    StopObserving();
    if (!mediation) return;
    auto judge = [this](const std::string& adUnitId, const MediationAdInfo&) { Judge(adUnitId); };
    std::vector<std::function<void(MediationPlugin&)>> unsubscribe;
    for (auto format : {MediationFormat::Rewarded, MediationFormat::Interstitial}) {
        const uint64_t token = mediation->Callbacks(format).Loaded.Add(judge);
        // A token belongs to the list that issued it, so the remover has to remember the format as
        // well.
        unsubscribe.push_back([format, token](MediationPlugin& plugin) { plugin.Callbacks(format).Loaded.Remove(token); });
    }
    const uint64_t token = mediation->BannerCallbacks().Loaded.Add(judge);
    unsubscribe.push_back([token](MediationPlugin& plugin) { plugin.BannerCallbacks().Loaded.Remove(token); });
    std::lock_guard lock(m_mutex);
    m_observed = mediation;
    m_unsubscribe = std::move(unsubscribe);
}

void ScriptableAdQualityPlugin::Judge(const std::string& adUnitId) {
    Verdict verdict;
    {
        std::lock_guard lock(m_mutex);
        // Copied at load time, so a later SetVerdict does not alter a verdict already on its way
        // to the main thread.
        verdict = m_verdict;
        if (verdict == Verdict::Manual || m_watchedUnits.count(adUnitId) == 0) return;
    }
    // The weak copy expires once the plugin releases m_alive. A shared copy would keep the flag
    // alive and defeat the check in the posted task.
    std::weak_ptr<bool> alive = m_alive;
    auto raise = [this, alive, adUnitId, verdict] {
        if (alive.expired()) return;
        if (verdict == Verdict::Analyzed) FireAnalyzed(adUnitId);
        else FireBlocked(adUnitId);
    };
    if (MainThreadContext::IsMainThread()) raise();
    else MainThreadContext::Instance().Post(std::move(raise));
}

void ScriptableAdQualityPlugin::Start(AdQualityMediation, const AdQualityConfiguration& configuration,
                                      std::function<void(std::optional<std::string>)> onComplete) {
    StartOutcome outcome;
    std::string error;
    {
        std::lock_guard lock(m_mutex);
        m_calls.push_back("Start");
        m_started = configuration;
        outcome = m_startOutcome;
        error = m_errorText;
        // With Manual the callback waits for CompleteStart; a second manual start replaces one
        // that is still waiting.
        if (outcome == StartOutcome::Manual) m_pendingStart = std::move(onComplete);
    }
    if (outcome == StartOutcome::Succeed) onComplete(std::nullopt);
    if (outcome == StartOutcome::Fail) onComplete(error);
}

void ScriptableAdQualityPlugin::WatchRewarded(const std::string& adUnitId) { Watch("WatchRewarded " + adUnitId, adUnitId); }
void ScriptableAdQualityPlugin::WatchInterstitial(const std::string& adUnitId) {
    Watch("WatchInterstitial " + adUnitId, adUnitId);
}
void ScriptableAdQualityPlugin::WatchBanner(const std::string& adUnitId, MediationBannerPosition position) {
    Watch("WatchBanner " + adUnitId + " " + ToString(position), adUnitId);
}
void ScriptableAdQualityPlugin::UnwatchBanner(const std::string& adUnitId) {
    // Record takes the mutex itself, so it has to return before the lock below: one thread cannot
    // lock a std::mutex twice.
    Record("UnwatchBanner " + adUnitId);
    std::lock_guard lock(m_mutex);
    m_watchedUnits.erase(adUnitId);
}

AdQualityState ScriptableAdQualityPlugin::GetRewardedState(const std::string& adUnitId) {
    std::lock_guard lock(m_mutex);
    auto it = m_states.find(adUnitId);
    return it == m_states.end() ? AdQualityState::Unknown : it->second;
}

AdQualityState ScriptableAdQualityPlugin::GetInterstitialState(const std::string& adUnitId) {
    // States are stored by ad unit id alone, so both formats read the same entry.
    return GetRewardedState(adUnitId);
}

}  // namespace platform
