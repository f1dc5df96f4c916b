#pragma once

#include <memory>

#include <functional>
#include <string>
#include <vector>

#include "engine/Debug.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Vector3.h"
#include "framework/Flow/GamePhase.h"
#include "support/game/GameTestFixture.h"

namespace engine {
class ScriptedInput;
}

class CurrencyData;
class Player;
class PlayerStack;
class FSMManager;
class GameManager;
class SaveManager;

namespace platform {
class ScriptablePurchaseStore;
}

namespace outpost::gametest {

// The game's own scenes and level templates (content/) over a fresh save folder, with every
// phase change recorded as "OLD->NEW". A warning or error line on the engine console fails
// the test unless the test said it expects it (ExpectLog): a missing key, template or wire
// shows up in the test that meets it.
class GameSceneTest : public GameTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Warning or error lines of this type containing `_Text` are part of the behaviour under
    // test and do not fail it.
    void ExpectLog(engine::LogType _Type, std::string _Text);
    // Fails the test for every warning or error line met so far that no ExpectLog covers
    // (each is reported once; TearDown checks the rest).
    void CheckNoUnexpectedLog();

    // Loads the scene "Game" as the boot scene's loader does at the end.
    void LoadGameScene();
    // Frames of 1/60 s until `_Phase` is current (false after `_MaxFrames`).
    bool RunUntilPhase(GamePhase _Phase, int32_t _MaxFrames = 2000);
    void RunFrames(int32_t _Frames, double _FrameTime = 1.0 / 60.0);
    // The remote layer finishes its first update with these values.
    static void RemoteReady(const std::string& _GeneralGroupJson = "{}");
    // A phone's portrait screen (1080 x 1920) with scripted touches in place of the device's:
    // the finger the play tests drag the joystick and tap buttons with. The screen settings
    // are put back at tear-down.
    std::shared_ptr<engine::ScriptedInput> PhoneTouches();

    // Frames of 1/60 s for about `_Seconds` of game time.
    void Seconds(double _Seconds) { RunFrames(static_cast<int32_t>(_Seconds * 60.0 + 0.5)); }
    // Frames of 1/60 s until the condition holds (false after `_MaxSeconds` of game time).
    bool RunUntil(const std::function<bool()>& _Condition, double _MaxSeconds);
    // The first object of type T, active or not, whose object has this name.
    template <typename T>
    static T* Find(const std::string& _Name) {
        for (T* found : engine::Object::FindObjectsOfType<T>(true))
            if (found->GetGameObject()->Name() == _Name) return found;
        return nullptr;
    }
    // A resource type of the content by its asset name ("Wood", "Money"...).
    static CurrencyData* Data(const std::string& _Name);

    // Makes the astronaut walk and carry in a test scene: a kinematic body for the contact
    // zones, a speed and life to test with, and a stack of this capacity loaded from the save
    // of the current level. Answers the stack (also set on the astronaut).
    static PlayerStack* Equip(Player* _Player, int32_t _Capacity);

    // The tunables the planet play tests run with: prices that do not adapt and needs as the
    // designer wrote them, plus `_Extra`.
    static std::string PlanetTunables(const std::string& _ExtraJson = "{}");
    // A fresh install that plays planet `_Planet` (the player file names it) with these
    // remote values, up to GAME; the level's content loads cleanly. m_Player is the astronaut
    // and m_Stack its own stack.
    void StartPlanet(int32_t _Planet, const std::string& _Remote = PlanetTunables());
    // The game closes (its files stored) and starts again from the files exactly as it left
    // them, nothing written in between, up to GAME on the same remote values.
    void Restart();
    // The astronaut runs onto that position and stops there: one frame in RUN (too short for
    // a physics step) stops what it gives; at rest there the zones hear it again.
    void MoveTo(engine::Vector3 _Position);

    static FSMManager* Fsm();
    static GameManager* Game();
    static SaveManager* Save();
    GamePhase Phase() const;

    std::vector<std::string> m_Phases;
    engine::Subscription m_PhaseRecorder;
    // The purchase store of every Game scene of the test (its initialisation waits for the test).
    std::shared_ptr<platform::ScriptablePurchaseStore> m_PurchaseStore;
    Player* m_Player = nullptr;
    PlayerStack* m_Stack = nullptr;
    std::string m_Remote = "{}";

private:
    struct ExpectedLog {
        engine::LogType type;
        std::string text;
    };
    std::vector<ExpectedLog> m_ExpectedLogs;
    bool m_PhoneScreen = false;
    // Every line of the test, whatever it clears of m_Log.
    engine::LogCapture m_WholeLog;
    size_t m_CheckedLogLines = 0;
};

}  // namespace outpost::gametest
