/*
 * Runs a step that lasts until the need set of one repairable is validated. Begin completes at
 * once when there is nothing to repair; otherwise it marks the repairable as the current goal,
 * guides the player there and sets up the need lines. If the target is not revived yet, its
 * onRevived event brings the lines later, and onValidated leads to End.
 */
#include "gameplay/missions/GoalStep_Repair.h"

#include "engine/TypeRegistration.h"
#include "gameplay/player/NeedCurrency.h"
#include "gameplay/world/Revivable_Repairable.h"
#include "ui/GoalView.h"

void GoalStep_Repair::Fields(engine::FieldVisitor& _Visitor) {
    GoalStep::Fields(_Visitor);
    _Visitor.Field("m_Repairable", m_Repairable);
}

NeedCurrency* GoalStep_Repair::GetNeedCurrency() const {
    // The set stored by SetupNeedLines comes first; before that it is read from the repairable.
    if (m_NeedCurrency) return m_NeedCurrency.Get();
    const Revivable_Repairable* repairable = m_Repairable.Get();
    return repairable ? repairable->m_NeedCurrency.Get() : nullptr;
}

engine::Transform* GoalStep_Repair::GetTargetTransform() const {
    Revivable_Repairable* repairable = m_Repairable.Get();
    return repairable ? repairable->GetTransform() : nullptr;
}

bool GoalStep_Repair::IsTargetRevived() const {
    const Revivable_Repairable* repairable = m_Repairable.Get();
    return repairable && repairable->IsRevived();
}

void GoalStep_Repair::Begin() {
    // The repair kind always pans to its element.
    m_SkipPanCam = false;
    GoalStep::Begin();
    ShowPanel(true);
    Revivable_Repairable* repairable = m_Repairable.Get();
    // Nothing is subscribed or marked yet, so this exit calls EndLogic directly rather than End.
    if (!repairable || repairable->IsRepaired()) {
        if (GoalView* view = m_GoalView.Get()) view->ChangeRessourcesNeededContainerEnableState(false);
        EndLogic();
        return;
    }
    StepNotInstantSkipped();
    repairable->SetCurrentGoal(true);
    GuideToTarget();
    NeedCurrency* need = repairable->m_NeedCurrency.Get();
    SetupNeedLines(need);
    if (!repairable->IsRevived())
        m_TargetRevived =
            repairable->onRevived.Subscribe([this](bool _Revive, bool _Immediate) { OnTargetRevived(_Revive, _Immediate); });
    if (need) m_Validated = need->onValidated.Subscribe([this] { End(); });
}

void GoalStep_Repair::OnTargetRevived(bool _Revive, bool _Immediate) {
    // UpdateUI writes no lines until IsRevived is true, so a revival that is not immediate is
    // waited for in a routine. The running check keeps it to one routine.
    if (!_Immediate) {
        m_TargetRevived.Unsubscribe();
        if (!m_WaitRevival.IsRunning()) m_WaitRevival = StartRoutine(WaitForRevival());
        return;
    }
    ShowNeedsContainer(_Revive);
}

engine::Routine GoalStep_Repair::WaitForRevival() {
    co_await engine::WaitUntil(this, &GoalStep_Repair::IsRepairableRevived);
    ShowNeedsContainer(true);
}

void GoalStep_Repair::End() {
    m_Validated.Unsubscribe();
    // Left waiting, the routine could show the container again after the step has ended.
    if (m_WaitRevival.IsRunning()) StopRoutine(m_WaitRevival);
    StopNeedLines();
    if (Revivable_Repairable* repairable = m_Repairable.Get()) repairable->SetCurrentGoal(false);
    StopGuiding();
    if (GoalView* view = m_GoalView.Get()) view->CleanCurrencyLines();
    EndLogic();
}

void GoalStep_Repair::OnDestroy() {
    m_Validated.Unsubscribe();
    GoalStep_NeedResources::OnDestroy();
}

OUTPOST_REGISTER_COMPONENT(GoalStep_Repair)
