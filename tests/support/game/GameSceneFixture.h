#pragma once

#include <string>
#include <vector>

#include "engine/Event.h"
#include "framework/Flow/GamePhase.h"
#include "support/game/GameTestFixture.h"

class FSMManager;
class GameManager;
class SaveManager;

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

    static FSMManager* Fsm();
    static GameManager* Game();
    static SaveManager* Save();
    GamePhase Phase() const;

    std::vector<std::string> m_Phases;
    engine::Subscription m_PhaseRecorder;
};

}  // namespace outpost::gametest
