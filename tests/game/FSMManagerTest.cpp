/*
 * Follows the phase machine from scene creation to launch, with the remote layer ready at the
 * start, ready later, or never seen because the scene is gone. The fixture listens to the phase
 * event and records each change, and the tests compare that record with the log and with the
 * number of handlers on Config::OnInitialized. Nothing happens until the first engine step runs
 * Start, so each test prepares the layer and the scene before stepping.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "framework/Flow/FSMManager.h"
#include "framework/Save/SaveManager.h"
#include "sdk/foundation/Tarsk/Config.h"
#include "sdk/foundation/Tarsk/RemoteLayerDriver.h"
#include "support/game/GameTestFixture.h"

using RavuvEvora::Tarsk::Config;
using RavuvEvora::Tarsk::RemoteLayerDriver;

namespace {

using Change = std::pair<GamePhase, GamePhase>;

class FSMManagerTest : public outpost::gametest::GameTest {
protected:
    // The event is a static member, so it can be subscribed to before a manager exists. That way
    // the change raised by the first Start is recorded, and the listener goes on working across a
    // scene reload.
    void SetUp() override {
        GameTest::SetUp();
        m_Listener = FSMManager::onGamePhaseChanged.Subscribe([this](GamePhase _old, GamePhase _new) {
            m_Changes.emplace_back(_old, _new);
            // What the phase reads while listeners run.
            m_SeenInside.push_back(SingletonMB<FSMManager>::Instance()->CurrentPhase());
        });
    }

    // The scene "Game" as far as the phase machine needs it.
    FSMManager* CreateScene() {
        // The save manager goes in ahead of the phase machine, whose launch compares the installed
        // version with the one an earlier launch stored.
        CreateSaveManager();
        return engine::GameObject::Create("FSMManager")->AddComponent<FSMManager>();
    }

    size_t Lines(const std::string& _Text) const { return m_Log.Count(_Text); }

    std::vector<Change> m_Changes;
    std::vector<GamePhase> m_SeenInside;
    // As the last member it is destroyed first, ahead of the vectors its callback writes to.
    engine::Subscription m_Listener;
};

}  // namespace

TEST_F(FSMManagerTest, RemoteVariablesReadyAtStartLaunchAtOnce) {
    RemoteLayerDriver::CompleteFirstUpdate();
    FSMManager* fsm = CreateScene();
    EXPECT_TRUE(m_Changes.empty());  // nothing before Start

    Rt().Step(0.02);
    EXPECT_EQ(m_Changes, (std::vector<Change>{{GamePhase::INITIALIZE, GamePhase::LOADING}}));
    EXPECT_EQ(fsm->CurrentPhase(), GamePhase::LOADING);
    EXPECT_EQ(Lines("Variax is initalized"), 1u);
    EXPECT_EQ(Lines("waiting"), 0u);
    EXPECT_EQ(Lines("[ManageVersions] Fresh install detected, no migration needed here"), 1u);

    Rt().Step(0.02);
    EXPECT_EQ(m_Changes.size(), 1u);
}

// Waiting is itself announced, as a change from INITIALIZE to INITIALIZE, so listeners see two
// events in this path and one when the layer is ready at once. The launch happens inside
// CompleteInitialization, without another engine step. The second completion shows that the
// handler runs only once.
TEST_F(FSMManagerTest, RemoteVariablesNotReadyWaitInInitializeThenLaunchOnce) {
    FSMManager* fsm = CreateScene();
    // A baseline, so that handlers subscribed by others do not affect the check; the step must add
    // exactly one.
    const size_t handlersBefore = Config::OnInitialized.Count();
    Rt().Step(0.02);
    EXPECT_EQ(m_Changes, (std::vector<Change>{{GamePhase::INITIALIZE, GamePhase::INITIALIZE}}));
    EXPECT_EQ(Lines("Variax is not initalized, waiting"), 1u);
    EXPECT_EQ(Lines("[ManageVersions]"), 0u);  // no launch yet
    EXPECT_TRUE(fsm->IsWaitingForVariax());
    EXPECT_EQ(Config::OnInitialized.Count(), handlersBefore + 1);

    Rt().RunFor(5.0);  // no time limit on the wait
    EXPECT_EQ(m_Changes.size(), 1u);

    RemoteLayerDriver::CompleteInitialization();
    EXPECT_EQ(m_Changes, (std::vector<Change>{{GamePhase::INITIALIZE, GamePhase::INITIALIZE},
                                              {GamePhase::INITIALIZE, GamePhase::LOADING}}));
    EXPECT_EQ(Lines("Variax is now initalized after waiting"), 1u);
    EXPECT_EQ(Lines("[ManageVersions] Fresh install detected, no migration needed here"), 1u);
    EXPECT_EQ(fsm->CurrentPhase(), GamePhase::LOADING);

    // The handler took itself off: nothing is left to launch a second time.
    EXPECT_FALSE(fsm->IsWaitingForVariax());
    EXPECT_EQ(Config::OnInitialized.Count(), handlersBefore);
    RemoteLayerDriver::CompleteInitialization();
    Pump();
    Rt().Step(0.02);
    EXPECT_EQ(m_Changes.size(), 2u);
}

// Unloading the scene has to take the waiting handler off the static event, or completing the
// layer later would call into a destroyed manager. The single recorded change is the one that
// announced the wait.
TEST_F(FSMManagerTest, AManagerDestroyedWhileWaitingIsNotCalledAfterwards) {
    CreateScene();
    const size_t handlersBefore = Config::OnInitialized.Count();
    Rt().Step(0.02);
    ASSERT_EQ(Config::OnInitialized.Count(), handlersBefore + 1);

    UnloadScene();
    EXPECT_EQ(Config::OnInitialized.Count(), handlersBefore);
    RemoteLayerDriver::CompleteInitialization();
    EXPECT_EQ(m_Changes.size(), 1u);
    EXPECT_EQ(Lines("Variax is now initalized after waiting"), 0u);
}

// The event is raised before the stored phase is updated, so a listener that calls CurrentPhase()
// gets the phase being left and must use its second argument for the new one. Equal phases are not
// filtered out: GAME to GAME is reported like any other change.
TEST_F(FSMManagerTest, ListenersReadTheOldPhaseAndEveryChangeIsRaisedEvenToTheSamePhase) {
    RemoteLayerDriver::CompleteFirstUpdate();
    FSMManager* fsm = CreateScene();
    Rt().Step(0.02);
    fsm->ChangePhase(GamePhase::GAME);
    fsm->ChangePhase(GamePhase::GAME);
    fsm->ChangePhase(GamePhase::WAITING_TO_LAUNCH);

    EXPECT_EQ(m_Changes, (std::vector<Change>{{GamePhase::INITIALIZE, GamePhase::LOADING},
                                              {GamePhase::LOADING, GamePhase::GAME},
                                              {GamePhase::GAME, GamePhase::GAME},
                                              {GamePhase::GAME, GamePhase::WAITING_TO_LAUNCH}}));
    EXPECT_EQ(m_SeenInside, (std::vector<GamePhase>{GamePhase::INITIALIZE, GamePhase::LOADING, GamePhase::GAME,
                                                    GamePhase::GAME}));
    EXPECT_EQ(fsm->CurrentPhase(), GamePhase::WAITING_TO_LAUNCH);
}

// Each manager begins in INITIALIZE, whatever phase the previous one reached, so the same change
// is recorded twice. The layer stays ready across the reload and the second manager does not wait.
// The log also lives on, which is why the ready line counts 2.
TEST_F(FSMManagerTest, ASceneReloadStartsTheNewManagerWithTheLayerAlreadyReady) {
    RemoteLayerDriver::CompleteFirstUpdate();
    CreateScene();
    Rt().Step(0.02);
    UnloadScene();
    FSMManager* second = CreateScene();
    Rt().Step(0.02);

    EXPECT_EQ(SingletonMB<FSMManager>::Instance(), second);
    EXPECT_EQ(m_Changes, (std::vector<Change>{{GamePhase::INITIALIZE, GamePhase::LOADING},
                                              {GamePhase::INITIALIZE, GamePhase::LOADING}}));
    EXPECT_EQ(Lines("Variax is initalized"), 2u);
    // The second launch finds the version written by the first.
    EXPECT_EQ(Lines("[ManageVersions] Same version installed : "), 1u);
}
