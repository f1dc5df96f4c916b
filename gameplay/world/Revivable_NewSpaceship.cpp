/*
 * Takes a ship through a series of paid steps, then hands it over to launch. When the current
 * step's spot validates, OnCurrencyValidated plays the step's transformations, moves m_Step on or
 * marks the ship repaired, saves, and starts the bonus choice; StepReached runs when that choice
 * ends. m_Step is the step now being paid and stays on the last index after the final payment, so
 * a separate repaired flag tells the two situations apart. Goal conditions can hold a step's spot
 * closed until their callback opens it.
 */
#include "gameplay/world/Revivable_NewSpaceship.h"

#include <algorithm>

#include "engine/Instantiate.h"
#include "engine/TypeRegistration.h"
#include "monetisation/Bonus/BonusManager.h"
#include "monetisation/Bonus/PermaBonusData.h"
#include "framework/Flow/FSMManager.h"
#include "framework/Save/SaveManager.h"
#include "framework/Tunables/DVR.h"
#include "gameplay/missions/GoalUnlockCondition.h"
#include "gameplay/missions/Level.h"
#include "gameplay/player/NeedCurrency.h"
#include "gameplay/world/SpaceshipLaunch.h"
#include "monetisation/Bonus/BonusData.h"
#include "monetisation/Shop/IAPManager.h"
#include "ui/World/DisplayNeedCompletion.h"

// --- Steps -------------------------------------------------------------------------------

void Revivable_NewSpaceship::Step::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_NeedCurrency", m_NeedCurrency);
    _Visitor.Field("m_AliveTransfosContainer", m_AliveTransfosContainer);
    _Visitor.Field("m_DeadTransfosContainer", m_DeadTransfosContainer);
    _Visitor.Field("m_ExcludedPermaBonuses", m_ExcludedPermaBonuses);
}

// Has to run before SetAlive, which plays the two lists gathered here.
void Revivable_NewSpaceship::Step::Init() {
    m_AliveTransfos = Transformation::TransformationsOf(m_AliveTransfosContainer);
    m_DeadTransfos = Transformation::TransformationsOf(m_DeadTransfosContainer);
}

void Revivable_NewSpaceship::Step::SetAlive(bool _Alive, bool _Immediate) {
    Transformation::PlayAll(_Alive ? m_AliveTransfos : m_DeadTransfos, _Immediate);
}

void Revivable_NewSpaceship::Fields(engine::FieldVisitor& _Visitor) {
    Revivable::Fields(_Visitor);
    _Visitor.Field("m_DelayBeforeShowingPopUp", m_DelayBeforeShowingPopUp);
    _Visitor.Field("m_StepForPopUp", m_StepForPopUp);
    _Visitor.Field("m_Steps", m_Steps);
    _Visitor.Field("m_DisplayNeedCompletionZonePrefab", m_DisplayNeedCompletionZonePrefab);
    _Visitor.Field("m_TakeoffAnimator", m_TakeoffAnimator);
    _Visitor.Field("m_TakeoffDuration", m_TakeoffDuration);
    _Visitor.Field("m_TakeoffHeight", m_TakeoffHeight);
    _Visitor.Field("m_TakeoffCurve", m_TakeoffCurve);
    _Visitor.Field("m_GroundEffect", m_GroundEffect);
}

// --- Creation ----------------------------------------------------------------------------

void Revivable_NewSpaceship::Awake() {
    Revivable::Awake();
    for (GoalUnlockCondition* condition : GetGameObject()->GetComponents<GoalUnlockCondition>())
        m_GoalUnlockConditions.emplace_back(condition);
    SaveManager* save = m_SaveManager.Get();
    if (m_Steps.empty()) engine::Debug::LogError("[Spaceship] " + GetGameObject()->Name() + " has no step");
    // The repaired flag is read first because the saved step alone cannot tell whether the last
    // step has been paid.
    if (save && save->GetObjectState(c_RepairedSaveKey, GetGameObject(), false) == 1) {
        m_IsRepaired = true;
        m_Step = std::max(0, LastIndex());
        SpaceshipLaunch::MakeTrigger(GetGameObject());
    } else {
        const int32_t saved = save ? save->GetObjectState(c_StepSaveKey, GetGameObject(), false) : 0;
        // The inner max keeps the upper bound from going below 0, which std::clamp requires. With
        // a last index of 2, a saved 7 becomes 2.
        m_Step = std::clamp(saved, 0, std::max(0, LastIndex()));
    }
    for (size_t i = 0; i < m_Steps.size(); ++i) {
        Step& step = m_Steps[i];
        step.Init();
        // Every spot waits for its turn; the current one opens once the ship is revived.
        if (NeedCurrency* need = step.m_NeedCurrency.Get()) need->SetEnabled(false);
        // Restores the look without animation: with m_Step at 2, steps 0 and 1 are alive and the
        // rest dead, while a repaired ship has every step alive.
        step.SetAlive(m_IsRepaired || static_cast<int32_t>(i) < m_Step, true);
        // All spots share one handler that is not told which spot fired, so the handler checks the
        // current step itself.
        if (NeedCurrency* need = step.m_NeedCurrency.Get())
            m_StepListeners.push_back(need->onValidated.Subscribe([this] { OnCurrencyValidated(); }));
        else
            engine::Debug::LogError("[Spaceship] step " + std::to_string(i) + " of " + GetGameObject()->Name() +
                                    " has no need spot");
    }
    // This event is static and can outlive the ship, so OnDestroy has to remove the listener.
    m_PhaseListener = FSMManager::onGamePhaseChanged.Subscribe(
        [this](GamePhase _Old, GamePhase _New) { OnGamePhaseChanged(_Old, _New); });
}

void Revivable_NewSpaceship::Start() {
    if (!DVR::ENABLE_BUSY_BUFFER_ZONES() || m_DisplayNeedCompletion || !m_DisplayNeedCompletionZonePrefab || !m_IsRevived)
        return;
    // A step still held by a goal condition has a disabled spot and gets no gauge here;
    // OnUnlockCondition creates it later.
    NeedCurrency* need = GetStepNeeds(m_Step);
    if (need && need->IsEnabled()) CreateGauge();
}

void Revivable_NewSpaceship::OnDestroy() {
    for (engine::Subscription& listener : m_StepListeners) listener.Unsubscribe();
    m_StepListeners.clear();
    m_PhaseListener.Unsubscribe();
}

void Revivable_NewSpaceship::CreateGauge() {
    DisplayNeedCompletion* gauge = engine::Instantiate(m_DisplayNeedCompletionZonePrefab, GetTransform());
    if (!gauge) return;
    m_DisplayNeedCompletion = gauge;
    // The ship may have become the goal before the gauge existed, so the stored flag is passed on.
    gauge->SetIsCurrentGoal(m_IsGoal);
    gauge->Init(GetStepNeeds(m_Step), true);
}

// --- Revival and gates -------------------------------------------------------------------

void Revivable_NewSpaceship::Revive(bool _Immediate) {
    Revivable::Revive(_Immediate);
    // Every step's spot takes its counts and what was already given now, so that a ship
    // resumed after a restart knows how far its current step is paid.
    for (Step& step : m_Steps)
        if (NeedCurrency* need = step.m_NeedCurrency.Get()) need->InitNeeds();
    // A repaired ship still loads its counts above but opens no spot.
    if (m_IsRepaired) return;
    // A step paid in full whose advance was not saved (the game stopped in between) moves on.
    if (NeedCurrency* current = GetStepNeeds(m_Step); current && current->IsValidated()) {
        // The handler opens the following step itself if its conditions allow, so nothing more is
        // enabled here.
        OnCurrencyValidated();
        return;
    }
    if (CheckGoalConditions(m_Step)) EnableStepNeed(m_Step);
}

void Revivable_NewSpaceship::EnableStepNeed(int32_t _Step) {
    if (NeedCurrency* need = GetStepNeeds(_Step)) need->SetEnabled(true);
}

// Tells whether a step may open and, if not, arranges for it to open later. Because of that side
// effect it is meant for the moment a step should open, not as a plain query. A step with no
// condition is open, and the first condition found for the step decides.
bool Revivable_NewSpaceship::CheckGoalConditions(int32_t _StepIndex) {
    for (const engine::Ref<GoalUnlockCondition>& ref : m_GoalUnlockConditions) {
        GoalUnlockCondition* condition = ref.Get();
        if (!condition || condition->m_StepIndex != _StepIndex) continue;
        if (condition->CanUnlock()) return true;
        // Set before registering, so OnUnlockCondition finds the right step whenever it is called.
        m_GoalUnlockPendingIndex = _StepIndex;
        // The callback can arrive after the ship is gone, so it holds a Ref and tests it instead
        // of capturing the object directly.
        engine::Ref<Revivable_NewSpaceship> self(this);
        condition->RegisterUnlockCallback([self] {
            if (Revivable_NewSpaceship* ship = self.Get()) ship->OnUnlockCondition();
        });
        return false;
    }
    return true;
}

void Revivable_NewSpaceship::OnUnlockCondition() {
    // The spot opens first, then the gauge is created or pointed at the current need.
    EnableStepNeed(m_GoalUnlockPendingIndex);
    if (DVR::ENABLE_BUSY_BUFFER_ZONES() && !m_DisplayNeedCompletion && m_DisplayNeedCompletionZonePrefab && m_IsRevived)
        CreateGauge();
    else if (DisplayNeedCompletion* gauge = m_DisplayNeedCompletion.Get())
        gauge->Init(GetStepNeeds(m_Step), true);
}

void Revivable_NewSpaceship::SetIsCurrentGoal(bool _IsGoal) {
    m_IsGoal = _IsGoal;
    if (DisplayNeedCompletion* gauge = m_DisplayNeedCompletion.Get()) {
        // Pointing the gauge at the current need replaces the completed display that StepReached
        // left from the step before.
        gauge->Init(GetStepNeeds(m_Step), true);
        gauge->SetIsCurrentGoal(_IsGoal);
    }
}

// --- Queries -----------------------------------------------------------------------------

NeedCurrency* Revivable_NewSpaceship::GetStepNeeds(int32_t _Step) const {
    // An index outside the steps yields null, which callers treat the same as a step without a
    // spot.
    if (_Step < 0 || _Step > LastIndex()) return nullptr;
    return m_Steps[static_cast<size_t>(_Step)].m_NeedCurrency.Get();
}

bool Revivable_NewSpaceship::IsStepReached(int32_t _Step) const {
    // m_Step never passes the last index, so the last step relies on the repaired flag. With a
    // last index of 2 and m_Step at 2, steps 0 and 1 are reached, but 2 only after the repair.
    if (_Step == LastIndex()) return m_IsRepaired;
    return _Step < m_Step;
}

// A ship saved as repaired counts as validated even before its last spot has reloaded its
// counts: its repair is what the save says.
bool Revivable_NewSpaceship::IsLastStepValidated() const {
    if (m_IsRepaired) return true;
    NeedCurrency* need = GetStepNeeds(m_Step);
    return m_Step == LastIndex() && need && need->IsValidated();
}

bool Revivable_NewSpaceship::CheckValidation() { return SpaceshipLaunch::Check(IsLastStepValidated()); }

// --- Payment -----------------------------------------------------------------------------

void Revivable_NewSpaceship::OnCurrencyValidated() {
    if (m_Steps.empty() || m_IsRepaired) return;
    // Only the current step's spot counts (an earlier spot met again changes nothing).
    NeedCurrency* current = GetStepNeeds(m_Step);
    if (!current || !current->IsValidated()) return;
    // Closed before moving on, so the paid spot takes nothing more while the next one opens.
    current->SetEnabled(false);
    m_Steps[static_cast<size_t>(m_Step)].SetAlive(true, false);
    SaveManager* save = m_SaveManager.Get();
    if (m_Step < LastIndex()) {
        // Compared before the increment, so it refers to the step just paid. The pop-up itself
        // waits for StepReached.
        if (m_Step == m_StepForPopUp) m_MustDisplayVIPPopUp = true;
        ++m_Step;
        if (CheckGoalConditions(m_Step)) EnableStepNeed(m_Step);
        if (save) save->SetObjectState(c_StepSaveKey, GetGameObject(), m_Step, false);
        // m_Step has already advanced, so paying step 0 asks for level 1 with the exclusions of
        // step 0. Progress is saved by now and does not depend on the bonus choice being finished.
        StartRoutine(BonusChoiceRoutine(m_Step, m_Step - 1));
        return;
    }
    m_IsRepaired = true;
    if (save) save->SetObjectState(c_RepairedSaveKey, GetGameObject(), 1, false);
    // There is no further step, so the last index serves as both level and exclusion source: with
    // a last index of 2, paying step 1 passes 2 and 1, and paying step 2 passes 2 and 2.
    StartRoutine(BonusChoiceRoutine(LastIndex(), LastIndex()));
}

// The permanent-bonus choice after a step; the step completes when the choice ends (at
// once without a bonus manager).
engine::Routine Revivable_NewSpaceship::BonusChoiceRoutine(int32_t _Level, int32_t _ExcludedStep) {
    co_await engine::WaitForSeconds(1.0f);
    m_LastBonusChoiceLevel = _Level;
    // The exclusions come from the step that was paid, not from the one now open.
    m_LastBonusChoiceExcluded = m_Steps[static_cast<size_t>(_ExcludedStep)].m_ExcludedPermaBonuses;
    BonusManager* bonuses = BonusManager::Instance();
    if (!bonuses) {
        StepReached();
        co_return;
    }
    // The choice ends at a time the ship does not control, so its callback checks that the ship
    // still exists.
    engine::Ref<Revivable_NewSpaceship> self(this);
    bonuses->StartPermaBonusChoice(_Level, m_LastBonusChoiceExcluded, [self] {
        if (Revivable_NewSpaceship* ship = self.Get()) ship->StepReached();
    });
}

void Revivable_NewSpaceship::StepReached() {
    // Listeners receive the step now open, not the one paid: paying step 0 sends 1. After the
    // final step the value is the last index.
    onStepReached.Invoke(m_Step);
    // Every paid step shows its gauge complete; the next step's mission points it at the new
    // need when it makes the ship its goal.
    if (DisplayNeedCompletion* gauge = m_DisplayNeedCompletion.Get()) gauge->NeedCompleted();
    if (m_MustDisplayVIPPopUp) StartRoutine(VIPRoutine());
    // After the last step the launch check is tried at once. If it returns false, the ship becomes
    // a trigger and OnEnter repeats the check when the player comes in.
    if (m_IsRepaired && !CheckValidation()) SpaceshipLaunch::MakeTrigger(GetGameObject());
}

engine::Routine Revivable_NewSpaceship::VIPRoutine() {
    // Cleared before the first wait, so another StepReached during the delays does not start a
    // second pop-up.
    m_MustDisplayVIPPopUp = false;
    co_await engine::WaitForSeconds(2.0f);
    // Polls once per frame until the level transition is over; a missing level ends the wait as
    // well.
    while (true) {
        Level* level = SingletonMB<Level>::Instance();
        if (!level || !level->m_IsDoingTransition) break;
        co_await engine::NextFrame();
    }
    // Counted from the end of the transition, so the pop-up comes at least this delay plus two
    // seconds after the step.
    co_await engine::WaitForSeconds(m_DelayBeforeShowingPopUp);
    if (IAPManager* iap = SingletonMB<IAPManager>::Instance()) iap->PromptVIPPopup(c_VIPTrigger);
}

// --- Zone and phases ---------------------------------------------------------------------

bool Revivable_NewSpaceship::IsActive() { return GetGameObject()->ActiveInHierarchy(); }

void Revivable_NewSpaceship::OnEnter() {
    // Entering does nothing until the last step is paid.
    if (IsLastStepValidated()) CheckValidation();
}

void Revivable_NewSpaceship::OnGamePhaseChanged(GamePhase _Old, GamePhase _New) {
    (void)_Old;
    // m_Takeoff keeps the started routine, so entering the launch phase again does not start a
    // second takeoff.
    if (_New != GamePhase::LAUNCH || m_Takeoff) return;
    SpaceshipLaunch::Takeoff takeoff{m_TakeoffAnimator, m_TakeoffDuration, m_TakeoffHeight, m_TakeoffCurve, m_GroundEffect};
    m_Takeoff = StartRoutine(SpaceshipLaunch::Run(engine::Ref<engine::Transform>(GetTransform()), takeoff));
}

OUTPOST_REGISTER_COMPONENT(Revivable_NewSpaceship)
