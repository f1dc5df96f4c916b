/*
 * Shows the level number with either a play button or a timed start, as a tunable decides at each
 * Show(level). Both ways end in OnPlayButton, which asks the phase manager for START_TRANSITION.
 * The setters for the planet and its goals only write to their widgets and skip unassigned ones,
 * so they can be called in any order.
 */
#include "ui/Views/MainMenuView.h"

#include "engine/Debug.h"
#include "engine/MethodRegistry.h"
#include "engine/TypeRegistration.h"
#include "framework/Flow/FSMManager.h"
#include "framework/Tunables/DVR.h"

OUTPOST_REGISTER_COMPONENT(MainMenuView)
[[maybe_unused]] static const bool s_MainMenuMethods = [] {
    engine::MethodRegistry::Register("OnPlayButton", &MainMenuView::OnPlayButton);
    return true;
}();

void MainMenuView::Show(int32_t _Level) {
    View::Show();
    const int32_t displayPlayButton = DVR::SPLASHSCREEN_DISPLAY_PLAYBUTTON();
    engine::Debug::Log("[Variax] Check display play button status : " + std::to_string(displayPlayButton));
    // A countdown left from an earlier Show is stopped first; otherwise two shows within the delay
    // would request the transition twice.
    if (m_AutoPlay.IsRunning()) StopRoutine(m_AutoPlay);
    // Only the value 1 hides the button and starts the countdown; with 0 or 2, for example, the
    // button is shown and the player starts the level.
    if (displayPlayButton == 1) {
        if (m_PlayButton) m_PlayButton->GetGameObject()->SetActive(false);
        m_AutoPlay = StartRoutine(AutoPlay());
    } else {
        if (m_PlayButton) m_PlayButton->GetGameObject()->SetActive(true);
    }
    if (m_LevelText) m_LevelText->SetText("LEVEL " + std::to_string(_Level));
}

engine::Routine MainMenuView::AutoPlay() {
    co_await engine::WaitForSeconds(c_AutoPlayDelay);
    OnPlayButton();
}

void MainMenuView::SetPlanetName(const std::string& _PlanetName) {
    if (m_PlanetName) m_PlanetName->SetText(_PlanetName);
}

void MainMenuView::SetPlanetIcon(engine::Sprite* _PlanetIcon) {
    if (m_PlanetIcon) m_PlanetIcon->SetSprite(_PlanetIcon);
}

void MainMenuView::EnableEscapeGoal(bool _Enable) {
    if (m_EscapeGoalContainer) m_EscapeGoalContainer->SetActive(_Enable);
}

void MainMenuView::EnableSaveGoal(bool _Enable, int32_t _WorkerCount) {
    if (m_SaveGoalContainer) m_SaveGoalContainer->SetActive(_Enable);
    // The text is written even when the goal is being hidden, so the count has to be valid in both
    // cases.
    if (m_SaveGoalText)
        m_SaveGoalText->SetText("Save " + std::to_string(_WorkerCount) + " Astronaut" + (_WorkerCount >= 2 ? "s" : ""));
}

void MainMenuView::OnPlayButton() {
    if (FSMManager* fsm = FSMManager::Instance())
        fsm->ChangePhase(GamePhase::START_TRANSITION);
    else
        engine::Debug::LogWarning("[MainMenuView] No FSMManager: the play button does nothing");
}

void MainMenuView::Fields(engine::FieldVisitor& _Visitor) {
    View::Fields(_Visitor);
    _Visitor.Field("m_PlanetIcon", m_PlanetIcon);
    _Visitor.Field("m_PlanetName", m_PlanetName);
    _Visitor.Field("m_LevelText", m_LevelText);
    _Visitor.Field("m_EscapeGoalContainer", m_EscapeGoalContainer);
    _Visitor.Field("m_SaveGoalContainer", m_SaveGoalContainer);
    _Visitor.Field("m_SaveGoalText", m_SaveGoalText);
    _Visitor.Field("m_PlayButton", m_PlayButton);
}
