#pragma once

#include <string>

#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/Singleton/SingletonMB.h"

class LoadingView;

// The boot scene's loader: shows the loading screen, waits a second, then loads the scene
// "Game" in the background while the bar runs a little ahead of the loader and eases
// towards it.
class LoadingScreen : public SingletonMB<LoadingScreen> {
public:
    static constexpr float c_StartDelay = 1.0f;
    static constexpr float c_ProgressLead = 0.1f;

    // Designer-set: the scene to load and the loading screen (found in the scene when empty).
    std::string m_SceneName = "Game";
    engine::Ref<LoadingView> m_LoadingView;

    // The progress the loading bar shows (0 to 1).
    float Progression() const { return m_Progression; }
    bool IsShown() const { return m_Shown; }

    void Awake() override;
    void Start() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    engine::Routine Load();
    void SetProgression(float _Progression);
    void Show();
    void Hide();

    float m_Progression = 0.0f;
    bool m_Shown = false;
};
