/*
 * Runs the step of paying for a bubble until it reaches its first inflation or a given level.
 * Begin ends at once if that is already so, and otherwise marks the bubble as the current goal,
 * guides the player there and sets up the lines of needed resources. For a bubble not yet revived,
 * those needs follow its revival event. Inflation events lead to End, which takes the setup down
 * again.
 */
#include "gameplay/missions/GoalStep_ExtendBubble.h"

#include "engine/TypeRegistration.h"
#include "gameplay/world/BubbleSpot.h"
#include "ui/GoalView.h"

void GoalStep_ExtendBubble::Fields(engine::FieldVisitor& _Visitor) {
    GoalStep::Fields(_Visitor);
    _Visitor.Field("m_BubbleSpot", m_BubbleSpot);
    _Visitor.Field("m_InflateUnlock", m_InflateUnlock);
    _Visitor.Field("m_InflateLevel", m_InflateLevel);
}

NeedCurrency* GoalStep_ExtendBubble::GetNeedCurrency() const {
    // An m_NeedCurrency that is already set wins over the bubble's own.
    if (m_NeedCurrency) return m_NeedCurrency.Get();
    const BubbleSpot* spot = m_BubbleSpot.Get();
    return spot ? spot->GetNeedCurrency() : nullptr;
}

engine::Transform* GoalStep_ExtendBubble::GetTargetTransform() const {
    BubbleSpot* spot = m_BubbleSpot.Get();
    return spot ? spot->GetTransform() : nullptr;
}

bool GoalStep_ExtendBubble::IsTargetRevived() const {
    const BubbleSpot* spot = m_BubbleSpot.Get();
    return spot && spot->IsRevived();
}

bool GoalStep_ExtendBubble::IsObjectiveMet() const {
    const BubbleSpot* spot = m_BubbleSpot.Get();
    // A missing bubble counts as met, so Begin ends the step there and can use spot without a null
    // check afterwards.
    if (!spot) return true;
    return m_InflateUnlock ? spot->IsInflated() : spot->GetInflateLevel() >= m_InflateLevel;
}

void GoalStep_ExtendBubble::Begin() {
    GoalStep::Begin();
    ShowPanel(true);
    BubbleSpot* spot = m_BubbleSpot.Get();
    if (IsObjectiveMet()) {
        if (GoalView* view = m_GoalView.Get()) view->ChangeRessourcesNeededContainerEnableState(false);
        EndLogic();
        return;
    }
    StepNotInstantSkipped();
    // The mark is paired with the SetIsCurrentGoal(false) in End.
    spot->SetIsCurrentGoal(true);
    GuideToTarget();
    SetupNeedLines(spot->GetNeedCurrency());
    if (!spot->IsRevived())
        m_TargetRevived = spot->onRevived.Subscribe([this](bool _Revive, bool _Immediate) { OnTargetRevived(_Revive, _Immediate); });
    m_Inflate = spot->onInflate.Subscribe([this](int32_t _Level) { OnInflateBubble(_Level); });
}

// A revival that animates counts once the bubble reads as revived.
void GoalStep_ExtendBubble::OnTargetRevived(bool _Revive, bool _Immediate) {
    // The event comes before the animation is over, so a routine takes over and the subscription
    // is no longer needed. The IsRunning test keeps a second routine from starting.
    if (!_Immediate) {
        m_TargetRevived.Unsubscribe();
        if (!m_WaitRevival.IsRunning()) m_WaitRevival = StartRoutine(WaitForRevival());
        return;
    }
    ShowNeedsContainer(_Revive);
}

engine::Routine GoalStep_ExtendBubble::WaitForRevival() {
    co_await engine::WaitUntil(this, &GoalStep_ExtendBubble::IsBubbleRevived);
    ShowNeedsContainer(true);
}

// With m_InflateUnlock any inflation ends the step. Otherwise, with m_InflateLevel at 2, levels 0
// and 1 are ignored and 2 or above ends it.
void GoalStep_ExtendBubble::OnInflateBubble(int32_t _Level) {
    if (!m_InflateUnlock && _Level < m_InflateLevel) return;
    m_Inflate.Unsubscribe();
    End();
}

void GoalStep_ExtendBubble::End() {
    // A revival wait still running would otherwise show the needs container after the step has
    // ended.
    if (m_WaitRevival.IsRunning()) StopRoutine(m_WaitRevival);
    StopNeedLines();
    if (BubbleSpot* spot = m_BubbleSpot.Get()) spot->SetIsCurrentGoal(false);
    StopGuiding();
    if (GoalView* view = m_GoalView.Get()) view->CleanCurrencyLines();
    EndLogic();
}

void GoalStep_ExtendBubble::OnDestroy() {
    m_Inflate.Unsubscribe();
    GoalStep_NeedResources::OnDestroy();
}

OUTPOST_REGISTER_COMPONENT(GoalStep_ExtendBubble)
