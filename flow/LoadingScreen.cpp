/*
 * Runs a scene load as a routine spread over frames and mirrors its progress on a view. Start
 * launches Load, which works through Show, SetProgression and Hide. Each of these stores its state
 * here before passing it on, so loading also runs without a view.
 */
#include "flow/LoadingScreen.h"

#include <algorithm>
#include <memory>

#include "engine/AsyncOperation.h"
#include "engine/Debug.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/TypeRegistration.h"
#include "ui/Views/LoadingView.h"

void LoadingScreen::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_SceneName", m_SceneName);
    _Visitor.Field("m_LoadingView", m_LoadingView);
}

void LoadingScreen::Awake() {
    if (!m_LoadingView) m_LoadingView = SingletonMB<LoadingView>::Instance();
}

void LoadingScreen::Start() { StartRoutine(Load()); }

engine::Routine LoadingScreen::Load() {
    Show();
    SetProgression(0.0f);
    co_await engine::WaitForSeconds(c_StartDelay);
    std::shared_ptr<engine::AsyncOperation> loading = engine::SceneManager::LoadSceneAsync(m_SceneName);
    float progression = 0.0f;
    while (!loading->IsDone()) {
        // The clamp keeps a long frame from carrying the bar past its target. With progress 0.5,
        // the bar at 0.2 and a 0.1 s frame, it gains (0.5 + 0.1 - 0.2) * 0.1 = 0.04.
        const float frame = std::clamp(engine::Time::DeltaTime(), 0.0f, 1.0f);
        progression += (loading->Progress() + c_ProgressLead - progression) * frame;
        SetProgression(progression);
        co_await engine::NextFrame();
    }
    if (loading->Failed()) engine::Debug::LogError("[LoadingScreen] The scene \"" + m_SceneName + "\" could not be loaded");
    // Easing stops wherever the bar stands when loading ends, so it is filled here, even after a
    // failure.
    SetProgression(1.0f);
    Hide();
}

void LoadingScreen::SetProgression(float _Progression) {
    m_Progression = _Progression;
    if (LoadingView* view = m_LoadingView.Get()) view->SetProgression(_Progression);
}

void LoadingScreen::Show() {
    m_Shown = true;
    if (LoadingView* view = m_LoadingView.Get()) view->Show();
}

void LoadingScreen::Hide() {
    m_Shown = false;
    if (LoadingView* view = m_LoadingView.Get()) view->Hide();
}

OUTPOST_REGISTER_COMPONENT(LoadingScreen)
