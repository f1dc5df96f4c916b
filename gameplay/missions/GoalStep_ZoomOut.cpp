/*
 * Shows the zoom hint and waits for the camera's zoom button event. Begin turns the hint on and
 * subscribes, OnZoomButtonUsed filters the event, and End undoes both before closing the step.
 */
#include "gameplay/missions/GoalStep_ZoomOut.h"

#include "engine/TypeRegistration.h"
#include "gameplay/player/MainCamera.h"
#include "ui/GoalView.h"
#include "ui/Views/ProgressionView.h"

void GoalStep_ZoomOut::Begin() {
    GoalStep::Begin();
    ShowPanel(false);
    if (ProgressionView* hud = m_ProgressionView.Get()) hud->EnableZoomTuto(true);
    if (MainCamera* camera = m_MainCamera.Get())
        m_ZoomUsed = camera->onZoomButtonUsed.Subscribe([this](bool _Status) { OnZoomButtonUsed(_Status); });
}

void GoalStep_ZoomOut::OnZoomButtonUsed(bool _Status) {
    // Only a false status completes the step; a true one leaves the hint up and the step waiting.
    if (!_Status) End();
}

void GoalStep_ZoomOut::End() {
    if (ProgressionView* hud = m_ProgressionView.Get()) hud->EnableZoomTuto(false);
    if (GoalView* view = m_GoalView.Get()) view->Hide();
    m_ZoomUsed.Unsubscribe();
    EndLogic();
}

void GoalStep_ZoomOut::OnDestroy() {
    m_ZoomUsed.Unsubscribe();
    GoalStep::OnDestroy();
}

OUTPOST_REGISTER_COMPONENT(GoalStep_ZoomOut)
