#pragma once

#include <memory>

#include <functional>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "framework/Flow/GamePhase.h"
#include "support/game/GameTestFixture.h"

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
// phase change recorded as "OLD->NEW".
class GameSceneTest : public GameTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads the scene "Game" as the boot scene's loader does at the end.
    void LoadGameScene();
    // Frames of 1/60 s until `_Phase` is current (false after `_MaxFrames`).
    bool RunUntilPhase(GamePhase _Phase, int32_t _MaxFrames = 2000);
    void RunFrames(int32_t _Frames, double _FrameTime = 1.0 / 60.0);
    // The remote layer finishes its first update with these values.
    static void RemoteReady(const std::string& _GeneralGroupJson = "{}");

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

    static FSMManager* Fsm();
    static GameManager* Game();
    static SaveManager* Save();
    GamePhase Phase() const;

    std::vector<std::string> m_Phases;
    engine::Subscription m_PhaseRecorder;
    // The purchase store of every Game scene of the test (its initialisation waits for the test).
    std::shared_ptr<platform::ScriptablePurchaseStore> m_PurchaseStore;
};

}  // namespace outpost::gametest
