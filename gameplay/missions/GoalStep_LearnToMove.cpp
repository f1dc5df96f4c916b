/*
 * Measures walking: Begin shows the joystick hint and starts a routine that adds up the player's
 * movement each frame, and reaching the set distance hides the hint and the goal panel before
 * EndLogic.
 */
#include "gameplay/missions/GoalStep_LearnToMove.h"

#include "engine/TypeRegistration.h"
#include "gameplay/player/Player.h"
#include "ui/GoalView.h"
#include "ui/Views/TutorialJoystickView.h"

void GoalStep_LearnToMove::Fields(engine::FieldVisitor& _Visitor) {
    GoalStep::Fields(_Visitor);
    _Visitor.Field("m_DistanceToReach", m_DistanceToReach);
}

void GoalStep_LearnToMove::Awake() {
    GoalStep::Awake();
    m_TutoView = SingletonMB<TutorialJoystickView>::Instance();
}

void GoalStep_LearnToMove::Begin() {
    GoalStep::Begin();
    ShowPanel(false);
    if (!m_TutoView) m_TutoView = SingletonMB<TutorialJoystickView>::Instance();
    if (TutorialJoystickView* hint = m_TutoView.Get()) hint->Show();
    m_TravelledDistance = 0.0f;
    // A second Begin stops the earlier count, so two routines never add to the same total.
    if (m_Counting.IsRunning()) StopRoutine(m_Counting);
    m_Counting = StartRoutine(CountDistance());
}

engine::Routine GoalStep_LearnToMove::CountDistance() {
    Player* player = m_Player.Get();
    if (!player) co_return;
    engine::Vector3 last = player->GetTransform()->Position();
    while (true) {
        co_await engine::NextFrame();
        // Fetched again after the wait, since the player may have gone meanwhile; the routine then
        // returns without End.
        player = m_Player.Get();
        if (!player) co_return;
        const engine::Vector3 now = player->GetTransform()->Position();
        // Path length, not displacement: 3 units out and 2 back reach the default 5.0.
        m_TravelledDistance += (now - last).Magnitude();
        last = now;
        if (m_TravelledDistance >= m_DistanceToReach) break;
    }
    End();
}

void GoalStep_LearnToMove::End() {
    if (TutorialJoystickView* hint = m_TutoView.Get()) hint->Hide();
    if (GoalView* view = m_GoalView.Get()) view->Hide();
    EndLogic();
}

OUTPOST_REGISTER_COMPONENT(GoalStep_LearnToMove)
