/*
 * Sets up the world that the screen tests share and gives them helpers to spawn templates, tap by
 * path and read a sprite's name. SetUp registers the services, resets global engine state and
 * creates the managers; the test then changes the save or the build flag if it needs to, and calls
 * SpawnScreens last. Phase changes are recorded through a subscription for as long as the test
 * runs. TearDown undoes the global settings, so the next test starts from known values.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Application.h"
#include "engine/audio/AudioSource.h"
#include "engine/ContentLog.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Input/ScriptedInput.h"
#include "engine/Instantiate.h"
#include "engine/ObjectRegistry.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "engine/UI/EventSystem.h"
#include "engine/UI/Image.h"
#include "engine/UI/Text.h"
#include "engine/UI/UIInspector.h"
#include "engine/rendering/Screen.h"
#include "flow/Services/ServicesRegistration.h"
#include "framework/Flow/FSMManager.h"
#include "framework/Flow/FlowRegistration.h"
#include "framework/Haptics/HapticManager.h"
#include "framework/Save/SaveManager.h"
#include "framework/Sound/SoundManager.h"
#include "sdk/foundation/Tarsk/RemoteLayerDriver.h"
#include "support/game/GameTestFixture.h"
#include "ui/Views/DebugView.h"
#include "ui/Views/LoadingView.h"
#include "ui/Views/MainMenuView.h"
#include "ui/Views/MetaView.h"
#include "ui/Views/NoInternetView.h"
#include "ui/Views/RatePopUpView.h"
#include "ui/Views/SettingsView.h"
#include "ui/Views/SurveyPopup.h"
#include "ui/Views/TutorialJoystickView.h"
#include "ui/Views/UIBinding.h"
#include "ui/Views/WaitingView.h"


namespace uitest {

using Change = std::pair<GamePhase, GamePhase>;

// The game's screens as the game scene holds them, from their designer template, over a
// save, the phase machine, the localisation, sound and haptics managers and an event system.
class ScreensTest : public outpost::gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        RegisterGameFlow();
        RegisterLocalisationSoundAndDeviceServices();
        // Templates and the error count outlive a single test, so both are cleared here before
        // anything is loaded.
        engine::Resources::UnloadAll();
        engine::ContentLog::ResetErrorCount();
        engine::Screen::SetResolution(1080, 1920);
        engine::Application::SetIsDebugBuild(false);
        // The scripted input and the managers are created before any screen, because the screens
        // are spawned later, from the test body.
        m_Script = engine::ScriptedInput::Install();
        m_Save = CreateSaveManager();
        engine::GameObject::Create("EventSystem")->AddComponent<engine::UI::EventSystem>();
        m_Fsm = engine::GameObject::Create("FSMManager")->AddComponent<FSMManager>();
        m_Haptics = engine::GameObject::Create("HapticManager")->AddComponent<HapticManager>();
        // Starts as true so that a test can see the vibration toggle switch it off.
        m_Haptics->m_CanPlayHaptic = true;
        m_Phases = FSMManager::onGamePhaseChanged.Subscribe(
            [this](GamePhase _Old, GamePhase _New) { m_Changes.emplace_back(_Old, _New); });
    }
    void TearDown() override {
        // Dropped first: the callback captures this fixture and writes to m_Changes, so it must
        // not hear a phase change raised while the base class tears down.
        m_Phases.Unsubscribe();
        engine::Application::SetIsDebugBuild(false);
        engine::Screen::ResetSettings();
        GameTest::TearDown();
        engine::Resources::UnloadAll();
    }

    // A missing template is reported with its path but does not stop the test; the caller receives
    // null and has to decide whether it can go on.
    engine::GameObject* Spawn(const std::string& _Path) {
        const engine::Template* original = engine::Resources::Load<engine::Template>(_Path);
        EXPECT_NE(original, nullptr) << _Path;
        return original ? engine::Instantiate(original) : nullptr;
    }
    void SpawnScreens() {
        // The localisation manager comes first so that it is there when the labels of the screens
        // look up their keys. The step at the end gives the new objects their first frame.
        Spawn("Templates/LocaManager");
        m_Screens = Spawn("Templates/UI/GameScreens");
        Rt().Step();
    }
    // Takes a bare object name or a full path; a name that occurs on several screens needs the
    // path. The fatal check leaves this helper, not the calling test.
    void Tap(const std::string& _Path) {
        ASSERT_TRUE(m_Script->Tap(_Path)) << _Path;
        // Waits at most ten frames, so a script that never becomes idle cannot hang the test. The
        // extra frame after it lets the result of the tap settle.
        for (int i = 0; i < 10 && !m_Script->Idle(); ++i) Rt().Step();
        Rt().Step();
    }
    // The path must name an object that carries an Image. The static string is there because a
    // reference is returned, and a local one would be gone by the time the caller reads it.
    const std::string& SpriteName(const std::string& _ImagePath) {
        static const std::string none = "(none)";
        auto* image = engine::UI::UIInspector::Find(_ImagePath)->GetComponent<engine::UI::Image>();
        return image->GetSprite() ? image->GetSprite()->Name() : none;
    }

    std::shared_ptr<engine::ScriptedInput> m_Script;
    SaveManager* m_Save = nullptr;
    FSMManager* m_Fsm = nullptr;
    HapticManager* m_Haptics = nullptr;
    // Set by SpawnScreens, so it stays null in a test that spawns the template itself.
    engine::GameObject* m_Screens = nullptr;
    std::vector<Change> m_Changes;
    // Declared after m_Changes, so it is destroyed before the list its callback writes to.
    engine::Subscription m_Phases;
};


}  // namespace uitest
