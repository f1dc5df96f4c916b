/*
 * Plays an ad-mediation plugin from a script: requests are logged, and stored outcomes, advert
 * info and error info decide the callbacks. Load and CreateBanner pass through After, which waits
 * out the scripted delay, to a Complete or Fail method that updates the state; Deliver then raises
 * the callback on the calling thread or the callback thread. Show runs its chain of callbacks in
 * one go unless it is scripted as manual. Record, InfoFor and the Fire methods lock m_mutex
 * themselves, so it must be free when they are called, and callbacks are raised without it.
 */
#include "platform/ads/ScriptableMediationPlugin.h"

#include <algorithm>
#include <utility>

namespace platform {

ScriptableMediationPlugin::ScriptableMediationPlugin() = default;

ScriptableMediationPlugin::~ScriptableMediationPlugin() {
    // Scheduled completions end here: a running one is waited for, pending ones are
    // cancelled (one that fires anyway finds the plugin gone and does nothing).
    std::map<uint64_t, std::pair<std::weak_ptr<IClock>, IClock::TimerId>> timers;
    {
        // The lifetime mutex comes before m_mutex, the same order as in a firing timer, so the two
        // cannot block each other.
        std::lock_guard alive(m_lifetime->mutex);
        m_lifetime->alive = false;
        std::lock_guard lock(m_mutex);
        timers.swap(m_timers);
    }
    // Both mutexes are free again here, so a timer that fires at this moment can still take the
    // lifetime mutex, see that alive is false and leave.
    for (auto& [key, timer] : timers)
        if (auto clock = timer.first.lock()) clock->Cancel(timer.second);
    m_callbackThread.Stop();
}

void ScriptableMediationPlugin::Flush() {
    m_callbackThread.Flush();
}

void ScriptableMediationPlugin::Deliver(std::function<void()> raise) {
    Delivery delivery;
    {
        std::lock_guard lock(m_mutex);
        // Copied so that raise runs without m_mutex: a handler may call Load or Show, which lock
        // it.
        delivery = m_delivery;
    }
    if (delivery == Delivery::CallingThread) {
        raise();
        return;
    }
    m_callbackThread.Post(std::move(raise));
}

void ScriptableMediationPlugin::After(Duration delay, std::function<void()> work) {
    // With no delay the work runs inside the caller: Load has then finished CompleteLoad before it
    // returns, and with CallingThread delivery the Loaded handlers have run too.
    if (delay <= Duration::zero()) {
        work();
        return;
    }
    std::shared_ptr<IClock> clock;
    uint64_t key;
    {
        std::lock_guard lock(m_mutex);
        clock = m_clock ? m_clock : IClock::Default();
        key = ++m_nextTimer;
        // Entered before scheduling, with 0 in place of the id, because the timer may fire before
        // ScheduleAfter returns and must find an entry to erase. The clock is held weakly, so this
        // entry does not keep it alive.
        m_timers.emplace(key, std::make_pair(std::weak_ptr<IClock>(clock), IClock::TimerId{0}));
    }
    std::weak_ptr<Lifetime> lifetime = m_lifetime;
    const IClock::TimerId id = clock->ScheduleAfter(delay, [this, lifetime, key, work = std::move(work)] {
        // The callback checks the shared Lifetime block before it touches a member through this,
        // since the plugin may have been destroyed while the timer was pending.
        auto guard = lifetime.lock();
        if (!guard) return;
        std::lock_guard running(guard->mutex);
        if (!guard->alive) return;
        {
            std::lock_guard lock(m_mutex);
            // Done in a block of its own, because work goes on to lock m_mutex.
            m_timers.erase(key);
        }
        work();
    });
    std::lock_guard lock(m_mutex);
    // Unless it has fired already.
    if (auto it = m_timers.find(key); it != m_timers.end()) it->second.second = id;
}

void ScriptableMediationPlugin::Record(std::string call) {
    std::lock_guard lock(m_mutex);
    m_calls.push_back(std::move(call));
}

// Copies the scripted m_AdInfo and stamps the ad unit id into it, so units differ only in the id
// unless a caller changes more. The copy is taken before delivery, so later changes to the script
// do not reach a callback already queued.
MediationAdInfo ScriptableMediationPlugin::InfoFor(const std::string& adUnitId) const {
    std::lock_guard lock(m_mutex);
    MediationAdInfo info = m_AdInfo;
    info.AdUnitIdentifier = adUnitId;
    return info;
}

// Applies to later Load calls; a load already scheduled keeps the outcome and delay it started
// with.
void ScriptableMediationPlugin::SetLoadOutcome(MediationFormat format, LoadOutcome outcome, Duration delay) {
    std::lock_guard lock(m_mutex);
    Script(format).load = outcome;
    Script(format).delay = delay;
}

void ScriptableMediationPlugin::SetBannerLoadOutcome(LoadOutcome outcome, Duration delay) {
    std::lock_guard lock(m_mutex);
    m_bannerLoad = outcome;
    m_bannerDelay = delay;
}

void ScriptableMediationPlugin::SetShowOutcome(MediationFormat format, ShowOutcome outcome) {
    std::lock_guard lock(m_mutex);
    Script(format).show = outcome;
}

void ScriptableMediationPlugin::SetDelivery(Delivery delivery) {
    std::lock_guard lock(m_mutex);
    m_delivery = delivery;
}

void ScriptableMediationPlugin::SetClock(std::shared_ptr<IClock> clock) {
    std::lock_guard lock(m_mutex);
    m_clock = std::move(clock);
}

void ScriptableMediationPlugin::SetBannerLayout(const std::string& adUnitId, MediationRect layout) {
    std::lock_guard lock(m_mutex);
    m_layouts[adUnitId] = layout;
}

void ScriptableMediationPlugin::SetScreenDensity(float density) {
    std::lock_guard lock(m_mutex);
    m_density = density;
}

// --- callbacks by hand ---

void ScriptableMediationPlugin::CompleteLoad(MediationFormat format, const std::string& adUnitId) {
    {
        std::lock_guard lock(m_mutex);
        // Marked ready before Loaded is raised, so that a handler that asks IsReady gets true.
        Script(format).ready.insert(adUnitId);
    }
    auto info = InfoFor(adUnitId);
    Deliver([this, format, adUnitId, info] { Callbacks(format).Loaded.Raise(adUnitId, info); });
}

void ScriptableMediationPlugin::FailLoad(MediationFormat format, const std::string& adUnitId) {
    MediationErrorInfo error;
    {
        std::lock_guard lock(m_mutex);
        // A failed load also takes away the readiness left by an earlier successful one.
        Script(format).ready.erase(adUnitId);
        error = m_ErrorInfo;
    }
    Deliver([this, format, adUnitId, error] { Callbacks(format).LoadFailed.Raise(adUnitId, error); });
}

void ScriptableMediationPlugin::FireDisplayed(MediationFormat format, const std::string& adUnitId) {
    auto info = InfoFor(adUnitId);
    Deliver([this, format, adUnitId, info] { Callbacks(format).Displayed.Raise(adUnitId, info); });
}

void ScriptableMediationPlugin::FireDisplayFailed(MediationFormat format, const std::string& adUnitId) {
    // Fetched before the lock below is taken, because InfoFor locks m_mutex too.
    auto info = InfoFor(adUnitId);
    MediationErrorInfo error;
    {
        std::lock_guard lock(m_mutex);
        Script(format).ready.erase(adUnitId);
        error = m_ErrorInfo;
    }
    Deliver([this, format, adUnitId, info, error] { Callbacks(format).DisplayFailed.Raise(adUnitId, error, info); });
}

void ScriptableMediationPlugin::FireClicked(MediationFormat format, const std::string& adUnitId) {
    auto info = InfoFor(adUnitId);
    Deliver([this, format, adUnitId, info] { Callbacks(format).Clicked.Raise(adUnitId, info); });
}

void ScriptableMediationPlugin::FireHidden(MediationFormat format, const std::string& adUnitId) {
    auto info = InfoFor(adUnitId);
    Deliver([this, format, adUnitId, info] { Callbacks(format).Hidden.Raise(adUnitId, info); });
}

void ScriptableMediationPlugin::FireRevenue(MediationFormat format, const std::string& adUnitId, double revenue,
                                            std::string precision) {
    auto info = InfoFor(adUnitId);
    // Changes only this copy: the next callback carries the revenue scripted in m_AdInfo again.
    info.Revenue = revenue;
    info.RevenuePrecision = std::move(precision);
    Deliver([this, format, adUnitId, info] { Callbacks(format).RevenuePaid.Raise(adUnitId, info); });
}

void ScriptableMediationPlugin::FireReward(const std::string& adUnitId, std::string label, int32_t amount) {
    auto info = InfoFor(adUnitId);
    MediationReward reward{std::move(label), amount};
    Deliver([this, adUnitId, reward, info] {
        Callbacks(MediationFormat::Rewarded).RewardReceived.Raise(adUnitId, reward, info);
    });
}

void ScriptableMediationPlugin::CompleteBannerLoad(const std::string& adUnitId) {
    {
        std::lock_guard lock(m_mutex);
        // Makes one revenue callback due at the next ShowBanner. For an id without a banner record
        // nothing is marked, but Loaded is still raised.
        if (auto it = m_banners.find(adUnitId); it != m_banners.end()) it->second.impressionDue = true;
    }
    auto info = InfoFor(adUnitId);
    Deliver([this, adUnitId, info] { m_bannerCallbacks.Loaded.Raise(adUnitId, info); });
}

void ScriptableMediationPlugin::FailBannerLoad(const std::string& adUnitId) {
    MediationErrorInfo error;
    {
        std::lock_guard lock(m_mutex);
        error = m_ErrorInfo;
    }
    Deliver([this, adUnitId, error] { m_bannerCallbacks.LoadFailed.Raise(adUnitId, error); });
}

void ScriptableMediationPlugin::FireBannerClicked(const std::string& adUnitId) {
    auto info = InfoFor(adUnitId);
    Deliver([this, adUnitId, info] { m_bannerCallbacks.Clicked.Raise(adUnitId, info); });
}

void ScriptableMediationPlugin::FireBannerRevenue(const std::string& adUnitId, double revenue, std::string precision) {
    auto info = InfoFor(adUnitId);
    info.Revenue = revenue;
    info.RevenuePrecision = std::move(precision);
    Deliver([this, adUnitId, info] { m_bannerCallbacks.RevenuePaid.Raise(adUnitId, info); });
}

void ScriptableMediationPlugin::CompleteInitialize() {
    std::function<void()> done;
    {
        std::lock_guard lock(m_mutex);
        // Set before the callback is delivered, so the callback already sees IsInitialized return
        // true.
        m_initialized = true;
        // Emptied as it is taken, so a repeated CompleteInitialize does not run the callback
        // again.
        done = std::exchange(m_pendingInitialized, nullptr);
    }
    if (done) Deliver(std::move(done));
}

// --- what was asked ---

std::vector<std::string> ScriptableMediationPlugin::Calls() const {
    std::lock_guard lock(m_mutex);
    return m_calls;
}

size_t ScriptableMediationPlugin::CountCalls(const std::string& prefix) const {
    std::lock_guard lock(m_mutex);
    // Matches from the first character only. "Show" also counts the ShowBanner entries; "Show "
    // with the space counts just the full-screen shows.
    return static_cast<size_t>(std::count_if(m_calls.begin(), m_calls.end(),
                                             [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
}

void ScriptableMediationPlugin::ClearCalls() {
    std::lock_guard lock(m_mutex);
    m_calls.clear();
}

std::vector<std::string> ScriptableMediationPlugin::InitializedAdUnitIds() const {
    std::lock_guard lock(m_mutex);
    return m_initializedIds;
}

std::string ScriptableMediationPlugin::UserId() const {
    std::lock_guard lock(m_mutex);
    return m_userId;
}

std::optional<bool> ScriptableMediationPlugin::UserConsent() const {
    std::lock_guard lock(m_mutex);
    return m_consent;
}

std::string ScriptableMediationPlugin::ExtraParameter(const std::string& key) const {
    std::lock_guard lock(m_mutex);
    auto it = m_extraParameters.find(key);
    // An empty result means either that the key was never set or that it was set to an empty
    // value.
    return it == m_extraParameters.end() ? std::string() : it->second;
}

std::string ScriptableMediationPlugin::BannerCustomData(const std::string& adUnitId) const {
    std::lock_guard lock(m_mutex);
    auto it = m_banners.find(adUnitId);
    return it == m_banners.end() ? std::string() : it->second.customData;
}

bool ScriptableMediationPlugin::IsBannerCreated(const std::string& adUnitId) const {
    std::lock_guard lock(m_mutex);
    return m_banners.count(adUnitId) != 0;
}

bool ScriptableMediationPlugin::IsBannerShown(const std::string& adUnitId) const {
    std::lock_guard lock(m_mutex);
    auto it = m_banners.find(adUnitId);
    return it != m_banners.end() && it->second.shown;
}

MediationBannerPosition ScriptableMediationPlugin::BannerPosition(const std::string& adUnitId) const {
    std::lock_guard lock(m_mutex);
    auto it = m_banners.find(adUnitId);
    // BottomCenter is also the answer for an unknown banner; IsBannerCreated tells the two cases
    // apart.
    return it == m_banners.end() ? MediationBannerPosition::BottomCenter : it->second.position;
}

// --- MediationPlugin ---

void ScriptableMediationPlugin::SetUserId(const std::string& userId) {
    // Record has to finish before the lock below is taken, as it locks m_mutex on its own.
    Record("SetUserId " + userId);
    std::lock_guard lock(m_mutex);
    m_userId = userId;
}

void ScriptableMediationPlugin::SetHasUserConsent(bool consent) {
    Record(std::string("SetHasUserConsent ") + (consent ? "true" : "false"));
    std::lock_guard lock(m_mutex);
    m_consent = consent;
}

void ScriptableMediationPlugin::SetExtraParameter(const std::string& key, const std::string& value) {
    Record("SetExtraParameter " + key + "=" + value);
    std::lock_guard lock(m_mutex);
    m_extraParameters[key] = value;
}

void ScriptableMediationPlugin::Initialize(const std::vector<std::string>& adUnitIds,
                                           std::function<void()> onInitialized) {
    Record("Initialize");
    bool manual;
    {
        std::lock_guard lock(m_mutex);
        m_initializedIds = adUnitIds;
        manual = m_ManualInitialize;
        // Kept until CompleteInitialize, which also sets m_initialized; a second manual Initialize
        // replaces the waiting callback.
        if (manual) m_pendingInitialized = std::move(onInitialized);
    }
    if (manual) return;
    {
        std::lock_guard lock(m_mutex);
        m_initialized = true;
    }
    // With CallingThread delivery the callback runs before Initialize returns.
    if (onInitialized) Deliver(std::move(onInitialized));
}

bool ScriptableMediationPlugin::IsInitialized() const {
    std::lock_guard lock(m_mutex);
    return m_initialized;
}

MediationFullScreenCallbacks& ScriptableMediationPlugin::Callbacks(MediationFormat format) {
    // Indexed by the enum value, Rewarded 0 and Interstitial 1, so a new format needs its own
    // entry in m_callbacks. No lock is taken, since each callback list has its own mutex.
    return m_callbacks[static_cast<int>(format)];
}

void ScriptableMediationPlugin::SetExtraParameter(MediationFormat format, const std::string& adUnitId,
                                                  const std::string& key, const std::string& value) {
    // Only logged, not stored, so ExtraParameter does not return it. Key "k" with value "1" on the
    // interstitial unit "u" gives "SetExtraParameter Interstitial u k=1".
    Record(std::string("SetExtraParameter ") + ToString(format) + " " + adUnitId + " " + key + "=" + value);
}

void ScriptableMediationPlugin::SetLocalExtraParameter(MediationFormat format, const std::string& adUnitId,
                                                       const std::string& key, const std::string& value) {
    Record(std::string("SetLocalExtraParameter ") + ToString(format) + " " + adUnitId + " " + key + "=" + value);
}

void ScriptableMediationPlugin::Load(MediationFormat format, const std::string& adUnitId) {
    Record(std::string("Load ") + ToString(format) + " " + adUnitId);
    LoadOutcome outcome;
    Duration delay;
    {
        std::lock_guard lock(m_mutex);
        outcome = Script(format).load;
        delay = Script(format).delay;
    }
    // An outcome that is neither Succeed nor Fail schedules nothing: the load stays open until
    // CompleteLoad or FailLoad is called by hand. The advert and error info are read at
    // completion, not here.
    if (outcome == LoadOutcome::Succeed) After(delay, [this, format, adUnitId] { CompleteLoad(format, adUnitId); });
    if (outcome == LoadOutcome::Fail) After(delay, [this, format, adUnitId] { FailLoad(format, adUnitId); });
}

bool ScriptableMediationPlugin::IsReady(MediationFormat format, const std::string& adUnitId) {
    std::lock_guard lock(m_mutex);
    return Script(format).ready.count(adUnitId) != 0;
}

void ScriptableMediationPlugin::Show(MediationFormat format, const std::string& adUnitId, const std::string& placement,
                                     const std::string& customData) {
    Record(std::string("Show ") + ToString(format) + " " + adUnitId + " " + placement + " " + customData);
    ShowOutcome outcome;
    bool ready;
    {
        std::lock_guard lock(m_mutex);
        outcome = Script(format).show;
        // Tests and uses up the readiness in one step, so one load pays for one show. It is used
        // up even when the outcome is Manual or Fail.
        ready = Script(format).ready.erase(adUnitId) != 0;
    }
    if (outcome == ShowOutcome::Manual) return;
    // Without a completed load even a show scripted to succeed ends in DisplayFailed.
    if (outcome == ShowOutcome::Fail || !ready) {
        FireDisplayFailed(format, adUnitId);
        return;
    }
    FireDisplayed(format, adUnitId);
    // For a rewarded advert Complete gives Displayed, RevenuePaid, RewardReceived and Hidden, in
    // that order; an interstitial leaves out the reward. The remaining outcome gives Displayed and
    // Hidden only.
    if (outcome == ShowOutcome::Complete) {
        double revenue;
        std::string precision;
        MediationReward reward;
        {
            // Copied out under the lock, because the Fire methods below lock m_mutex again.
            std::lock_guard lock(m_mutex);
            revenue = m_AdInfo.Revenue;
            precision = m_AdInfo.RevenuePrecision;
            reward = m_Reward;
        }
        FireRevenue(format, adUnitId, revenue, precision);
        if (format == MediationFormat::Rewarded) FireReward(adUnitId, reward.Label, reward.Amount);
    }
    FireHidden(format, adUnitId);
}

void ScriptableMediationPlugin::CreateBanner(const std::string& adUnitId, MediationBannerPosition position) {
    Record(std::string("CreateBanner ") + adUnitId + " " + ToString(position));
    LoadOutcome outcome;
    Duration delay;
    {
        std::lock_guard lock(m_mutex);
        Banner banner;
        banner.position = position;
        // Replaces an earlier record of the same id, so its custom data, shown flag and due
        // impression start afresh. It must be stored before After is called: without a delay
        // CompleteBannerLoad runs at once and looks it up.
        m_banners[adUnitId] = banner;
        outcome = m_bannerLoad;
        delay = m_bannerDelay;
    }
    if (outcome == LoadOutcome::Succeed) After(delay, [this, adUnitId] { CompleteBannerLoad(adUnitId); });
    if (outcome == LoadOutcome::Fail) After(delay, [this, adUnitId] { FailBannerLoad(adUnitId); });
}

void ScriptableMediationPlugin::SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                                        const std::string& value) {
    // The log entry is the only trace of this value; the banner record does not hold it.
    Record("SetBannerExtraParameter " + adUnitId + " " + key + "=" + value);
}

void ScriptableMediationPlugin::SetBannerLocalExtraParameter(const std::string& adUnitId, const std::string& key,
                                                             const std::string& value) {
    Record("SetBannerLocalExtraParameter " + adUnitId + " " + key + "=" + value);
}

void ScriptableMediationPlugin::SetBannerPlacement(const std::string& adUnitId, const std::string& placement) {
    Record("SetBannerPlacement " + adUnitId + " " + placement);
}

void ScriptableMediationPlugin::SetBannerCustomData(const std::string& adUnitId, const std::string& customData) {
    Record("SetBannerCustomData " + adUnitId + " " + customData);
    std::lock_guard lock(m_mutex);
    auto it = m_banners.find(adUnitId);
    // Custom data is kept only for an existing banner; set before CreateBanner, it is logged and
    // then lost.
    if (it != m_banners.end()) it->second.customData = customData;
}

void ScriptableMediationPlugin::SetBannerBackgroundColor(const std::string& adUnitId, MediationColor color) {
    // std::to_string writes six decimals, so a component of 0.5 is logged as 0.500000.
    Record("SetBannerBackgroundColor " + adUnitId + " " + std::to_string(color.r) + "," + std::to_string(color.g) +
           "," + std::to_string(color.b) + "," + std::to_string(color.a));
}

void ScriptableMediationPlugin::UpdateBannerPosition(const std::string& adUnitId, MediationBannerPosition position) {
    Record(std::string("UpdateBannerPosition ") + adUnitId + " " + ToString(position));
    std::lock_guard lock(m_mutex);
    auto it = m_banners.find(adUnitId);
    if (it != m_banners.end()) it->second.position = position;
}

void ScriptableMediationPlugin::ShowBanner(const std::string& adUnitId) {
    Record("ShowBanner " + adUnitId);
    bool impression = false;
    double revenue = 0;
    std::string precision;
    {
        std::lock_guard lock(m_mutex);
        auto it = m_banners.find(adUnitId);
        // An unknown banner leaves its entry in the log but raises no revenue.
        if (it == m_banners.end()) return;
        it->second.shown = true;
        // One impression for each completed load: load, show, hide, show raises RevenuePaid once.
        // If the load completes while the banner is already shown, the revenue waits for the next
        // ShowBanner call.
        impression = std::exchange(it->second.impressionDue, false);
        revenue = m_AdInfo.Revenue;
        precision = m_AdInfo.RevenuePrecision;
    }
    // Called after the locked block, since FireBannerRevenue reaches InfoFor, which locks m_mutex.
    if (impression) FireBannerRevenue(adUnitId, revenue, precision);
}

void ScriptableMediationPlugin::HideBanner(const std::string& adUnitId) {
    Record("HideBanner " + adUnitId);
    std::lock_guard lock(m_mutex);
    auto it = m_banners.find(adUnitId);
    // Leaves impressionDue as it is, so a banner hidden before its first show still reports its
    // revenue later.
    if (it != m_banners.end()) it->second.shown = false;
}

void ScriptableMediationPlugin::DestroyBanner(const std::string& adUnitId) {
    Record("DestroyBanner " + adUnitId);
    std::lock_guard lock(m_mutex);
    // Position, custom data and a due impression go with the record; a layout given to
    // SetBannerLayout stays in its own map.
    m_banners.erase(adUnitId);
}

MediationRect ScriptableMediationPlugin::GetBannerLayout(const std::string& adUnitId) {
    std::lock_guard lock(m_mutex);
    auto it = m_layouts.find(adUnitId);
    // Layouts do not depend on CreateBanner: one can be read for a banner that was never created,
    // and an id without a layout gives a rectangle of zeros.
    return it == m_layouts.end() ? MediationRect{} : it->second;
}

float ScriptableMediationPlugin::GetScreenDensity() {
    std::lock_guard lock(m_mutex);
    return m_density;
}

}  // namespace platform
