/*
 * Runs a spot that is paid for level by level and widens its circle with each one. m_Step counts
 * the levels done, so it is also the index of the level being paid for. A validated need reaches
 * OnCurrencyValidated, which starts a timer or goes straight to Inflate or LevelUp; both end in
 * AfterLevelDone, which saves the step and opens the next need. The save also holds the timer's
 * start date and a flag for a paid level still waiting for its button. Start relies on the step
 * restored by Initialize, and validation checks wait until Start has finished.
 */
#include "gameplay/world/BubbleSpot.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "framework/Flow/ScenePorts.h"
#include "engine/Debug.h"
#include "engine/Instantiate.h"
#include "engine/Mathf.h"
#include "engine/Quaternion.h"
#include "engine/Time.h"
#include "engine/TypeRegistration.h"
#include "engine/rendering/ParticleSystem.h"
#include "framework/Save/SaveManager.h"
#include "framework/Sound/SoundManager.h"
#include "framework/Tunables/DVR.h"
#include "gameplay/missions/Level.h"
#include "gameplay/missions/TrackerManager.h"
#include "gameplay/player/MainCamera.h"
#include "gameplay/world/Circle.h"
#include "gameplay/world/UnlockTimer.h"
#include "monetisation/Ads/AdManager.h"
#include "monetisation/Bonus/BonusManager.h"
#include "monetisation/Shop/IAPManager.h"
#include "platform/culture/DateTime.h"
#include "ui/Views/ProgressionView.h"
#include "ui/World/BubbleSpotTimer.h"
#include "ui/World/DisplayNeedCompletion.h"
#include "ui/World/RendererVisibilityNotifier.h"

using platform::DateTime;
using platform::TimeSpan;

namespace {

bool EqualsIgnoreCase(const std::string& _A, const std::string& _B) {
    // The sizes are compared first because std::equal takes the second range's length on trust.
    // The casts matter as well: tolower is undefined for a negative char.
    return _A.size() == _B.size() && std::equal(_A.begin(), _A.end(), _B.begin(), [](char _X, char _Y) {
               return std::tolower(static_cast<unsigned char>(_X)) == std::tolower(static_cast<unsigned char>(_Y));
           });
}

int32_t RVTimeReductionHours() {
    // A port that has been set takes precedence over the tunable, here and for the minimum below.
    return BubbleSpot::s_Ports.BubbleRVTimeReductionHours ? BubbleSpot::s_Ports.BubbleRVTimeReductionHours()
                                                          : DVR::RV_TIMERBUBBLE_HOURCOUNT();
}

int32_t MinTimerMinutesForRV() {
    return BubbleSpot::s_Ports.MinBubbleTimerDurationForRV ? BubbleSpot::s_Ports.MinBubbleTimerDurationForRV() : 10;
}

// The zoom of a growth may end after the spot is gone.
void ZoomDoneOf(engine::Ref<ProgressionView> _View) {
    if (ProgressionView* view = _View.Get()) view->SetInteractable(true);
}

}  // namespace

void BubbleSpot::Fields(engine::FieldVisitor& _Visitor) {
    Revivable::Fields(_Visitor);
    _Visitor.Field("m_NormalModel", m_NormalModel);
    _Visitor.Field("m_TouchedModel", m_TouchedModel);
    _Visitor.Field("m_CirclePrefab", m_CirclePrefab);
    _Visitor.Field("m_InflatedAtStart", m_InflatedAtStart);
    _Visitor.Field("m_Levels", m_Levels);
    _Visitor.Field("m_CircleGrowDuration", m_CircleGrowDuration);
    _Visitor.Field("m_CircleGrowCurve", m_CircleGrowCurve);
    _Visitor.Field("m_CurrencyDuration", m_CurrencyDuration);
    _Visitor.Field("m_CurrencyCurve", m_CurrencyCurve);
    _Visitor.Field("m_ExtendFX", m_ExtendFX);
    _Visitor.Field("m_DisplayNeedCompletionZonePrefab", m_DisplayNeedCompletionZonePrefab);
    _Visitor.Field("m_TimerUIPrefab", m_TimerUIPrefab);
    _Visitor.Field("m_TimerUILocalPos", m_TimerUILocalPos);
    _Visitor.Field("m_TimerUIOffsets", m_TimerUIOffsets);
    _Visitor.Field("RemoteConfigBubbleKey", RemoteConfigBubbleKey);
}

// --- Creation and set-up -------------------------------------------------------------

void BubbleSpot::Awake() {
    Revivable::Awake();
    m_Level = SingletonMB<Level>::Instance();
    m_MainCamera = SingletonMB<MainCamera>::Instance();
    m_ProgressionView = SingletonMB<ProgressionView>::Instance();
    m_BonusManager = SingletonMB<BonusManager>::Instance();
    m_SoundManager = SingletonMB<SoundManager>::Instance();
    m_IAPManager = SingletonMB<IAPManager>::Instance();
    // All needs start switched off; later only the need of the level being paid for is enabled, so
    // payments cannot reach a level out of turn.
    for (SpotLevel& level : m_Levels)
        if (NeedCurrency* need = level.m_NeedCurrency.Get()) need->SetEnabled(false);
}

void BubbleSpot::ApplyRemoteValues(const BubblesRemoteConfig& _RemoteConfig) {
    // A payload without a bubble list tunes nothing.
    if (!_RemoteConfig.bubbles) return;
    Level* level = m_Level.Get();
    for (const BubblesRemoteConfig::BubbleConfig& bubble : *_RemoteConfig.bubbles) {
        // Matching ignores case and does not stop at the first hit: if two entries carry this key,
        // the later one overwrites the tiers they share.
        if (!EqualsIgnoreCase(bubble.name, RemoteConfigBubbleKey)) continue;
        for (const BubblesRemoteConfig::BubbleTierConfig& tier : bubble.tiers) {
            // Tier numbers count from 0, as m_Levels does; with three levels, 0 to 2 are accepted
            // and others skipped.
            if (tier.tierNumber < 0 || tier.tierNumber >= LevelCount()) continue;
            SpotLevel& spotLevel = m_Levels[static_cast<size_t>(tier.tierNumber)];
            spotLevel.m_ExpendTimerInMinutes = tier.timer;
            std::vector<NeedCurrency::Need> needs;
            for (const BubblesRemoteConfig::BubbleResourceConfig& resource : tier.resources) {
                CurrencyData* data = level ? Level::GetCurrencyDataFromName(level->m_LevelCurrencies, resource.type) : nullptr;
                if (data) needs.emplace_back(data, resource.amount);
            }
            NeedCurrency* need = spotLevel.m_NeedCurrency.Get();
            // Resources not found on this planet have been dropped. If none is left, the level
            // keeps the needs it had rather than becoming free, though its timer has already been
            // replaced.
            if (!needs.empty() && need) need->m_Needs = std::move(needs);
        }
    }
}

void BubbleSpot::Initialize(const BubblesRemoteConfig* _RemoteConfig) {
    // Applied before a need is opened below, so that InitNeeds works on the tuned amounts.
    if (_RemoteConfig) ApplyRemoteValues(*_RemoteConfig);
    if (BonusManager* bonus = m_BonusManager.Get()) bonus->RegisterBubbleSpot(this);
    SaveManager* save = m_SaveManager.Get();
    const int32_t count = LevelCount();
    int32_t saved = save ? save->GetObjectState(c_SaveKey, GetGameObject(), false) : 0;
    // The list may be shorter than when the state was saved: a saved 5 with three levels becomes
    // 3, which means that every level is done.
    m_Step = std::clamp(saved, 0, count);
    Level* level = m_Level.Get();
    if (m_Step >= 1) {
        m_IsInflated = true;
        if (m_Step < count) OpenNeed(m_Levels[static_cast<size_t>(m_Step)].m_NeedCurrency.Get());
        // The circle has the radius of the last level done, one below m_Step: a step of 2 restores
        // the radius of m_Levels[1].
        CreateCircleOnRestore(m_Step - 1);
        ShowModels(true);
        if (level) level->RegisterSteps(m_Step, count);
    } else if (m_InflatedAtStart && count > 0) {
        // The first level is given without payment. It is saved straight away, so the next load
        // takes the branch above, and the need opened is that of the second level, if there is
        // one.
        m_Step = 1;
        m_IsInflated = true;
        if (count > 1) OpenNeed(m_Levels[1].m_NeedCurrency.Get());
        CreateCircleOnRestore(0);
        if (save) save->SetObjectState(c_SaveKey, GetGameObject(), 1, false);
        if (level) level->RegisterSteps(1, count);
        ShowModels(true);
    } else {
        if (level) level->RegisterSteps(0, count);
        ShowModels(false);
    }
    // Dropped first, so a repeated Initialize keeps no earlier subscription even if there is no ad
    // manager this time.
    m_RVAvailability.Unsubscribe();
    if (AdManager* ads = AdManager::Instance()) {
        m_IsRVAvailable = ads->m_IsRVAvailable;
        m_RVAvailability = ads->onRewardedVideoAvailable.Subscribe([this](bool _A) { OnRVAvailable(_A); });
    }
}

// Subscribes to the need, enables it and fixes its counts (no object shown or hidden).
void BubbleSpot::OpenNeed(NeedCurrency* _Need) {
    if (!_Need) return;
    ListenToNeed(_Need);
    _Need->SetEnabled(true);
    _Need->InitNeeds();
}

void BubbleSpot::ListenToNeed(NeedCurrency* _Need) {
    // One subscription serves all levels, so the former need is let go before the next is heard.
    // Passing null only stops listening.
    m_NeedValidated.Unsubscribe();
    if (_Need) m_NeedValidated = _Need->onValidated.Subscribe([this] { OnCurrencyValidated(); });
}

// Creates the circle without giving it a radius: a restore calls Refresh at once, while a level
// gained in play lets GrowCircle widen it. Returns null when there is no template or the creation
// fails.
Circle* BubbleSpot::InstantiateCircle() {
    if (!m_CirclePrefab) {
        engine::Debug::LogError("[BubbleSpot] " + GetGameObject()->Name() + " has no circle template");
        return nullptr;
    }
    Circle* circle = engine::Instantiate(m_CirclePrefab, GetTransform()->Position(), engine::Quaternion::Identity(),
                                         GetTransform());
    if (!circle) return nullptr;
    circle->GetGameObject()->SetName("Circle_" + GetGameObject()->Name());
    circle->Init(false, false);
    m_CircleInstance = circle;
    return circle;
}

// A restored circle sits where it grew in play, at the spot itself: placing it elsewhere
// would revive other elements than the ones the player paid to reach.
void BubbleSpot::CreateCircleOnRestore(int32_t _LevelIndex) {
    if (_LevelIndex < 0 || _LevelIndex >= LevelCount()) return;
    if (Circle* circle = InstantiateCircle()) circle->Refresh(m_Levels[static_cast<size_t>(_LevelIndex)].m_InflateRadius);
}

void BubbleSpot::ShowModels(bool _Inflated) {
    if (engine::GameObject* model = m_NormalModel.Get()) model->SetActive(!_Inflated);
    if (engine::GameObject* model = m_TouchedModel.Get()) model->SetActive(_Inflated);
}

void BubbleSpot::CreateGauge() {
    // Revive and Start both come here, in either order; the check on the existing gauge keeps the
    // second call from making another.
    if (!DVR::ENABLE_BUSY_BUFFER_ZONES() || m_DisplayNeedCompletion || !m_DisplayNeedCompletionZonePrefab) return;
    if (m_Step >= LevelCount()) return;
    DisplayNeedCompletion* gauge = engine::Instantiate(m_DisplayNeedCompletionZonePrefab, GetTransform());
    if (!gauge) return;
    m_DisplayNeedCompletion = gauge;
    // The goal mark may have been set before the gauge existed, so the remembered value is handed
    // over now.
    gauge->SetIsCurrentGoal(m_IsGoal);
    gauge->Init(m_Levels[static_cast<size_t>(m_Step)].m_NeedCurrency.Get(), true);
}

void BubbleSpot::Revive(bool _Immediate) {
    Revivable::Revive(_Immediate);
    // An inflated spot had its need opened by Initialize. What remains is a spot at step 0, whose
    // first need stays closed until it is revived; the second test covers an empty level list.
    if (m_IsInflated || m_Step >= LevelCount()) return;
    CreateGauge();
    NeedCurrency* need = m_Levels[static_cast<size_t>(m_Step)].m_NeedCurrency.Get();
    if (!need) return;
    ListenToNeed(need);
    need->GetGameObject()->SetActive(true);
    need->SetEnabled(true);
    need->InitNeeds();
    // Has no effect before Start has run, which makes the same check itself at its end.
    CheckValidated();
}

void BubbleSpot::Start() {
    Revivable::Start();
    // A spot revived before Start gets its gauge here if Revive did not already make it.
    if (m_IsRevived && m_Step < LevelCount()) CreateGauge();
    if (!m_TimerUIPrefab) {
        engine::Debug::LogError("[BubbleSpot] " + GetGameObject()->Name() + " has no timer widget template");
    } else if (BubbleSpotTimer* timer = engine::Instantiate(m_TimerUIPrefab, GetTransform())) {
        timer->GetTransform()->SetLocalPosition(engine::Vector3());
        timer->GetTransform()->SetLocalRotation(engine::Quaternion::Identity());
        m_TimerUI = timer;
        // The first model notifier tells the widget whether the element is on screen.
        timer->SetVisibilityComponent(GetGameObject()->GetComponentInChildren<RendererVisibilityNotifier>(true));
        timer->SetBubbleSpot(this);
        timer->Init(m_TimerUILocalPos, m_TimerUIOffsets);
        timer->SetEnabled(false);
        m_InflateButton = timer->onInflateButton.Subscribe([this](bool _C) { OnInflateButton(_C); });
    }
    SaveManager* save = m_SaveManager.Get();
    // The level was paid for in an earlier session but never inflated. With timers in use the
    // countdown resumes from its saved date; otherwise the button is offered at once, and
    // m_IsInflatePending stays false so that pressing it works.
    if (save && save->GetBubbleSpotInflatePending(GetGameObject()) && m_Step < LevelCount()) {
        if (IAPManager::HasTimedBubble()) {
            LaunchTimer(true);
        } else {
            if (BubbleSpotTimer* timer = m_TimerUI.Get()) {
                timer->SetEnabled(true);
                timer->SetInflateButtonAvailable(true, true, m_IsRVAvailable);
            }
            if (DisplayNeedCompletion* gauge = m_DisplayNeedCompletion.Get()) gauge->NeedCompleted();
        }
    }
    // Set only now because a validation may launch the timer, which needs the widget created
    // above.
    m_IsInitialized = true;
    CheckValidated();
}

void BubbleSpot::OnDestroy() {
    // The handlers capture this, so none may remain subscribed once the spot is destroyed.
    m_NeedValidated.Unsubscribe();
    m_RVAvailability.Unsubscribe();
    m_InflateButton.Unsubscribe();
}

// --- Queries --------------------------------------------------------------------------

NeedCurrency* BubbleSpot::GetNeedCurrency() const {
    // Null once every level is done, which callers use as the sign that nothing is left to pay.
    if (m_Step < 0 || m_Step >= LevelCount()) return nullptr;
    return m_Levels[static_cast<size_t>(m_Step)].m_NeedCurrency.Get();
}

const std::vector<NeedCurrency::Need>* BubbleSpot::GetNextNeeds() const {
    NeedCurrency* need = GetNeedCurrency();
    // Points into the need's own list rather than a copy, so it is valid only as long as that need
    // and its list are.
    return need ? &need->m_Needs : nullptr;
}

void BubbleSpot::SetIsCurrentGoal(bool _IsGoal) {
    m_IsGoal = _IsGoal;
    if (DisplayNeedCompletion* gauge = m_DisplayNeedCompletion.Get()) gauge->SetIsCurrentGoal(_IsGoal);
}

float BubbleSpot::LevelTimer() const {
    // In minutes, for the level being paid for. Because it depends on m_Step, the remaining time
    // must be read before the step moves on.
    if (m_Step < 0 || m_Step >= LevelCount()) return 0.0f;
    return m_Levels[static_cast<size_t>(m_Step)].m_ExpendTimerInMinutes;
}

TimeSpan BubbleSpot::GetRemainingTime() const {
    SaveManager* save = m_SaveManager.Get();
    DateTime start = save ? save->GetObjectTime(c_SaveKey, GetGameObject(), false) : DateTime::MinValue();
    // Counted from a saved date, so time also passes while the game is closed. A 30-minute level
    // started at 10:00 has 20 minutes left at 10:10 and minus 15 at 10:45. Without a save the
    // start is the earliest date, so the result is long past zero.
    return start + TimeSpan::FromMinutes(LevelTimer()) - DateTime::Now();
}

bool BubbleSpot::CanBeInflated() const { return m_Step < LevelCount() && GetRemainingTime() <= TimeSpan::Zero(); }

void BubbleSpot::SkipTimer() {
    SaveManager* save = m_SaveManager.Get();
    if (!save) return;
    DateTime start = save->GetObjectTime(c_SaveKey, GetGameObject(), false);
    // Moves the start back by the full duration, so the timer is over however little has elapsed:
    // 10:00 with 30 minutes becomes 9:30, which ends at 10:00. Update then notices and offers the
    // button.
    save->SetObjectTime(c_SaveKey, GetGameObject(), start - TimeSpan::FromMinutes(LevelTimer()), false);
}

// --- Payment and timer -----------------------------------------------------------------

void BubbleSpot::CheckValidated() {
    if (!m_IsInitialized) return;
    SaveManager* save = m_SaveManager.Get();
    // This level is already paid and waits for its timer or button; validating it again would
    // restart the timer from now.
    if (save && save->GetBubbleSpotInflatePending(GetGameObject())) return;
    NeedCurrency* need = GetNeedCurrency();
    if (need && need->IsValidated()) OnCurrencyValidated();
}

void BubbleSpot::OnCurrencyValidated() {
    // One validation per level is enough; AfterLevelDone listens again for the next need.
    m_NeedValidated.Unsubscribe();
    if (m_IsInflatePending || m_Step >= LevelCount()) return;
    // With chunks in use, levels shorter than the threshold skip the timer: at a threshold of 30,
    // a 20-minute level inflates at once and a 30-minute one waits.
    const bool timed =
        IAPManager::HasTimedBubble() && (!UnlockTimer::UseChunk() || LevelTimer() >= UnlockTimer::Threshold());
    if (timed) {
        if (SaveManager* save = m_SaveManager.Get()) {
            // The date must be saved before LaunchTimer, which reads the remaining time from it.
            // In the branch without a save there is no date, so the next Update finds the timer
            // over.
            save->SetObjectTime(c_SaveKey, GetGameObject(), DateTime::Now(), false);
            LaunchTimer(false);
            save->SetBubbleSpotInflatePending(GetGameObject(), true);
        } else {
            LaunchTimer(false);
        }
        return;
    }
    if (m_IsInflated)
        LevelUp();
    else
        Inflate();
}

void BubbleSpot::LaunchTimer(bool _FromSave) {
    m_IsInflatePending = true;
    if (DisplayNeedCompletion* gauge = m_DisplayNeedCompletion.Get()) gauge->NeedCompleted();
    // The bonus manager hears only of a timer that has just begun, not of one resumed from the
    // save.
    if (!_FromSave) {
        TimeSpan remaining = GetRemainingTime();
        BonusManager* bonus = m_BonusManager.Get();
        // Whole hours: a timer of a day or more counts as long.
        if (bonus && (remaining.TotalHours() >= 1.0 || remaining.Minutes() > bonus->m_MinTimeForNoMoreTimeBubbleProc))
            bonus->OnTimedBubbleNeedsCompleted(GetTransform()->Position());
    }
    // The level is paid, so its need stays off while the timer runs.
    if (NeedCurrency* need = GetNeedCurrency()) need->SetEnabled(false);
    if (BubbleSpotTimer* timer = m_TimerUI.Get()) {
        timer->SetEnabled(true);
        timer->SetInflateButtonAvailable(false, true, m_IsRVAvailable);
    }
    SetTimer();
}

void BubbleSpot::Update() {
    if (!m_IsInflatePending) return;
    // Also ends the wait when timers are no longer in use. Only the run-time flag is cleared: the
    // saved one stays until the button is pressed, so leaving the game now does not lose the paid
    // level.
    if (CanBeInflated() || !IAPManager::HasTimedBubble()) {
        m_IsInflatePending = false;
        if (BubbleSpotTimer* timer = m_TimerUI.Get()) timer->SetInflateButtonAvailable(true, true, m_IsRVAvailable);
        return;
    }
    SetTimer();
}

void BubbleSpot::SetTimer() {
    BubbleSpotTimer* timer = m_TimerUI.Get();
    if (!timer) return;
    const TimeSpan remaining = GetRemainingTime();
    const std::string text = UnlockTimer::Format(remaining);
    if (UnlockTimer::UseChunk()) {
        if (LevelTimer() < UnlockTimer::Threshold()) {
            timer->HideButton();
            return;
        }
        // The pair tells whether the cut removes the whole timer and how many minutes it takes
        // off; the widget is given the opposite of the first.
        auto [removesAll, chunk] = UnlockTimer::Reduction(LevelTimer());
        timer->SetRVRewardTimeReductionValue(chunk, !removesAll, true);
        timer->SetInflateBubbleTimer(text);
        return;
    }
    const int32_t hours = RVTimeReductionHours();
    const int64_t remainingHours = remaining > TimeSpan::Zero() ? static_cast<int64_t>(remaining.TotalHours()) : 0;
    // Both parts are needed because Minutes leaves out whole hours: with a minimum of 10, 0 h 07
    // hides the button, while 1 h 05 keeps it.
    if (remainingHours == 0 && remaining.Minutes() < MinTimerMinutesForRV()) timer->HideButton();
    // The second argument tells whether a full cut still fits, in whole hours: a cut of 2 fits in
    // 2 h 30 but not in 1 h 30.
    timer->SetRVRewardTimeReductionValue(static_cast<float>(hours), hours <= remainingHours, false);
    timer->SetInflateBubbleTimer(text);
}

void BubbleSpot::OnInflateButton(bool _CanBeInflated) {
    if (m_Step >= LevelCount()) return;
    if (_CanBeInflated) {
        if (m_IsInflatePending) return;  // the timer still runs
        if (BubbleSpotTimer* timer = m_TimerUI.Get()) timer->SetEnabled(false);
        // Must be cleared before the level is applied: AfterLevelDone ends in CheckValidated,
        // which returns early while this flag is set.
        if (SaveManager* save = m_SaveManager.Get()) save->SetBubbleSpotInflatePending(GetGameObject(), false);
        if (m_IsInflated)
            LevelUp();
        else
            Inflate();
        return;
    }
    // From here on the button asks for a shorter timer. A ticket is used before a video, and both
    // lead to OnRewardGranted.
    if (IAPManager::HasRVTicket()) {
        IAPManager::UseRVTicket(c_TimeReduceRvKey);
        OnRewardGranted();
    } else if (AdManager* ads = AdManager::Instance()) {
        ads->ShowRV(c_TimeReduceRvKey, RVCallback(this, &BubbleSpot::OnRewardGranted),
                    RVCallback(this, &BubbleSpot::OnRVFailed));
    }
}

void BubbleSpot::OnRewardGranted() {
    SaveManager* save = m_SaveManager.Get();
    if (!save) return;
    DateTime start = save->GetObjectTime(c_SaveKey, GetGameObject(), false);
    // Time is taken off by moving the start date back, so a start of 10:00 and a cut of one hour
    // give 9:00. The widget follows at the next Update. Chunks are in minutes, the other cut in
    // hours.
    TimeSpan cut = UnlockTimer::UseChunk() ? TimeSpan::FromMinutes(UnlockTimer::Reduction(LevelTimer()).second)
                                           : TimeSpan::FromHours(RVTimeReductionHours());
    // A start date cannot go before the calendar's first day.
    if (start - DateTime::MinValue() < cut)
        start = DateTime::MinValue();
    else
        start = start - cut;
    save->SetObjectTime(c_SaveKey, GetGameObject(), start, false);
}

void BubbleSpot::OnRVAvailable(bool _Available) {
    m_IsRVAvailable = _Available;
    if (BubbleSpotTimer* timer = m_TimerUI.Get()) timer->RefreshUI(_Available);
}

// --- Levels ----------------------------------------------------------------------------

void BubbleSpot::Inflate() {
    m_IsInflated = true;
    // The step moves first, so that GetNeedCurrency in AfterLevelDone already returns the second
    // level's need.
    m_Step = 1;
    if (NeedCurrency* first = m_Levels.empty() ? nullptr : m_Levels[0].m_NeedCurrency.Get()) {
        first->GetGameObject()->SetActive(false);
        first->SetEnabled(false);
    }
    AfterLevelDone();
}

void BubbleSpot::LevelUp() {
    // Index of the level just paid, which callers have checked to be below LevelCount. With done
    // at 1, the circle grows from the radius of m_Levels[0] to that of m_Levels[1].
    const int32_t done = m_Step;
    m_Step = done + 1;
    if (done >= 1 && m_CircleInstance)
        StartRoutine(GrowCircle(m_Levels[static_cast<size_t>(done - 1)].m_InflateRadius,
                                m_Levels[static_cast<size_t>(done)].m_InflateRadius));
    if (NeedCurrency* need = m_Levels[static_cast<size_t>(done)].m_NeedCurrency.Get()) {
        need->GetGameObject()->SetActive(false);
        need->SetEnabled(false);
    }
    AfterLevelDone();
}

// What follows each level: the next need opened, the state saved, the look and circle of a
// first level, the checkpoint and the events.
void BubbleSpot::AfterLevelDone() {
    const bool first = m_Step == 1;
    if (NeedCurrency* next = GetNeedCurrency()) {
        ListenToNeed(next);
        next->GetGameObject()->SetActive(true);
        next->SetEnabled(true);
        next->InitNeeds();
        if (DisplayNeedCompletion* gauge = m_DisplayNeedCompletion.Get()) gauge->Init(next, false);
    } else if (DisplayNeedCompletion* gauge = m_DisplayNeedCompletion.Get()) {
        gauge->NeedCompleted();
    }
    if (SaveManager* save = m_SaveManager.Get()) save->SetObjectState(c_SaveKey, GetGameObject(), m_Step, false);
    if (first) {
        ShowModels(true);
        // The first circle has no earlier radius to grow from, so it starts from a small one.
        if (InstantiateCircle()) StartRoutine(GrowCircle(0.1f, m_Levels[0].m_InflateRadius));
    }
    // Checkpoints and onInflate number levels from 0: the first level done reports 0 although
    // m_Step is 1.
    if (TrackerManager* tracker = SingletonMB<TrackerManager>::Instance())
        tracker->SendCheckpointEvent(GetGameObject()->Name() + "_" + std::to_string(m_Step - 1));
    onInflate.Invoke(m_Step - 1);
    if (AdManager* ads = AdManager::Instance()) {
        if (ads->IS_Triggers().worldElementUpgraded) ads->InterTriggerReached(AdManager::c_WorldElementUpgradedTrigger);
    }
    // The next need may already be met, in which case its level follows at once or its timer
    // starts. This comes last, so the level just finished is fully saved and announced before
    // that.
    CheckValidated();
}

engine::Routine BubbleSpot::GrowCircle(float _FromRadius, float _ToRadius) {
    MainCamera* camera = m_MainCamera.Get();
    // Remembered from the start, so the camera zooms back in only if this routine zoomed it out.
    const bool normalView = camera && camera->m_ZoomStatus;
    if (ProgressionView* view = m_ProgressionView.Get()) view->SetInteractable(false);
    if (normalView) camera->ZoomOut(nullptr);
    co_await engine::WaitForSeconds(1.0f);

    if (SoundManager* sound = m_SoundManager.Get()) sound->PlaySFX("BubbleInflate", 1.0f);
    if (m_ExtendFX) {
        if (engine::GameObject* fx = engine::Instantiate(m_ExtendFX.Get(), GetTransform()->Position(),
                                                         engine::Quaternion::Identity())) {
            for (engine::ParticleSystem* particles : fx->GetComponentsInChildren<engine::ParticleSystem>(true)) {
                // The effect is fitted to the circle: same duration and curve, and a size of the
                // new diameter plus 2, so a radius of 5 gives 12.
                particles->Main().m_StartLifetime = m_CircleGrowDuration;
                particles->SizeOverLifetime().m_Enabled = true;
                particles->SizeOverLifetime().m_Size = m_CircleGrowCurve;
                particles->SizeOverLifetime().m_SizeMultiplier = 2.0f * _ToRadius + 2.0f;
            }
        }
    }
    if (Level* level = m_Level.Get()) level->UnlockStep();
    float t = 0.0f;
    while (true) {
        // Progress per frame is a share of the duration: 0.1 s out of 0.5 s adds 0.2. A duration
        // of zero or less goes straight to the end instead of dividing by it.
        t = m_CircleGrowDuration > 0.0f ? t + engine::Time::DeltaTime() / m_CircleGrowDuration : 1.0f;
        float radius = _ToRadius * engine::Mathf::Clamp01(m_CircleGrowCurve.Evaluate(t));
        Circle* circle = m_CircleInstance.Get();
        // The curve scales the final radius, not the gap between the two, so early values can lie
        // below the old one and are skipped to keep the circle from shrinking. Growing from 2 to
        // 5, a curve value of 0.3 gives 1.5 and is ignored, while 0.6 gives 3 and is applied.
        if (circle && radius > _FromRadius) circle->Refresh(radius);
        co_await engine::NextFrame();
        if (t >= 1.0f) break;
    }
    // Sets the exact final radius, whatever the curve's last value was. The circle is looked up
    // again because it may have gone during the wait.
    if (Circle* circle = m_CircleInstance.Get()) circle->Refresh(_ToRadius);
    camera = m_MainCamera.Get();
    // The callback holds the view rather than this spot, and input returns only when the zoom is
    // finished; without a zoom it returns at once.
    if (normalView && camera)
        camera->ZoomIn(std::bind(&ZoomDoneOf, m_ProgressionView));
    else if (ProgressionView* view = m_ProgressionView.Get())
        view->SetInteractable(true);
    co_await engine::WaitForSeconds(2.0f);

    if (s_Ports.IncreaseCustomEvents) s_Ports.IncreaseCustomEvents();
    // m_Step is read after all the waits, so the choice follows the step reached by then.
    if (IAPManager* shop = m_IAPManager.Get()) shop->SetPendingIAPPopUp(m_Step == 1 ? "UnlockBubble" : "ExpendBubble");
}

void BubbleSpot::OnZoomDone() { ZoomDoneOf(m_ProgressionView); }

OUTPOST_REGISTER_COMPONENT(BubbleSpot)
[[maybe_unused]] static const bool s_PortsDeclared = [] {
    // Runs during static initialisation, when ports may not be set yet, so a function is
    // registered that looks at the port each time it is called.
    ScenePorts::Declare("BubbleSpot::s_Ports.IncreaseCustomEvents",
                        [] { return static_cast<bool>(BubbleSpot::s_Ports.IncreaseCustomEvents); });
    ScenePorts::Declare("BubbleSpot::s_Ports.BubbleRVTimeReductionHours",
                        [] { return static_cast<bool>(BubbleSpot::s_Ports.BubbleRVTimeReductionHours); });
    ScenePorts::Declare("BubbleSpot::s_Ports.MinBubbleTimerDurationForRV",
                        [] { return static_cast<bool>(BubbleSpot::s_Ports.MinBubbleTimerDurationForRV); });
    return true;
}();
