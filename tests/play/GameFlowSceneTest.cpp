/*
 * Plays one planet through its phases in a small test scene, loads the same scene again and checks
 * that the second run starts on planet 2 with the money kept and the food gone. A probe component
 * writes its creation and the phase changes it hears into a static log that outlives the reload,
 * and the test compares that log as a whole. The probe also advances the level at LAUNCH, so the
 * planet number seen after the reload depends on it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Content.h"
#include "engine/ContentLog.h"
#include "engine/Event.h"
#include "engine/FieldVisitor.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/TypeRegistration.h"
#include "framework/Flow/FSMManager.h"
#include "framework/Flow/FlowRegistration.h"
#include "framework/Save/SaveManager.h"
#include "sdk/foundation/Tarsk/RemoteLayerDriver.h"
#include "support/game/GameTestFixture.h"

// A manager of the scene as the others behave: reads the save at creation, listens to the
// phases while it lives, and records the planet change at LAUNCH as the game manager does.
class FlowProbe : public engine::Behaviour {
public:
    // Both statics must outlive the components, because the reloaded scene makes a second probe
    // that continues the log and the numbering. SetUp clears them for each test.
    static inline std::vector<std::string> s_Log;
    static inline int32_t s_Made = 0;

    void Awake() override {
        m_Id = ++s_Made;
        SaveManager* save = SingletonMB<SaveManager>::Instance();
        // A missing SaveManager is logged as planet -1, so the comparison fails with a readable
        // line instead of a crash.
        s_Log.push_back(std::to_string(m_Id) + " created on planet " + std::to_string(save ? save->GetLevel() : -1));
        m_Listener = FSMManager::onGamePhaseChanged.Subscribe([this](GamePhase _old, GamePhase _new) {
            s_Log.push_back(std::to_string(m_Id) + " " + ToString(_old) + "->" + ToString(_new));
            if (_new == GamePhase::LAUNCH) SingletonMB<SaveManager>::Instance()->GoToNextLevel();
        });
    }
    // A destroyed component is freed only at the end of the frame: the subscription must
    // end here, not with the memory.
    void OnDestroy() override { m_Listener.Unsubscribe(); }

private:
    int32_t m_Id = 0;
    // Kept as a member because OnDestroy has to end it: the callback captures a raw this.
    engine::Subscription m_Listener;
};
OUTPOST_REGISTER_COMPONENT(FlowProbe)

namespace {

using Log = std::vector<std::string>;

class GameFlowSceneTest : public outpost::gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        RegisterGameFlow();
        engine::Content::SetRoot(std::string(OUTPOST_CONTENT_DIR) + "/../tests/play/content");
        // Done after the root has changed, so that nothing loaded from the former root is reused.
        engine::Resources::UnloadAll();
        engine::ContentLog::ResetErrorCount();
        FlowProbe::s_Log.clear();
        FlowProbe::s_Made = 0;
    }
    void TearDown() override {
        // The runtime goes first, so the scene ends before the resources it uses are unloaded.
        m_Runtime.reset();
        engine::Resources::UnloadAll();
        engine::Content::ResetRoot();
        GameTest::TearDown();
    }
};

}  // namespace

TEST_F(GameFlowSceneTest, APlanetIsPlayedAndTheReloadedSceneStartsTheNextOne) {
    ASSERT_TRUE(engine::SceneManager::LoadScene("FlowGame"));
    SaveManager* firstSave = SingletonMB<SaveManager>::Instance();
    FSMManager* firstFsm = SingletonMB<FSMManager>::Instance();
    ASSERT_NE(firstSave, nullptr);
    ASSERT_NE(firstFsm, nullptr);
    EXPECT_EQ(firstSave->m_DefaultSCValue, 250);  // designer values from the scene
    EXPECT_EQ(firstSave->GetCurrency("Money", true, false), 250);

    Rt().Step(0.02);
    // The first step runs before the remote layer is complete, which gives the
    // INITIALIZE->INITIALIZE entry. After the reload the layer is already complete, and the second
    // probe logs INITIALIZE->LOADING straight away.
    RavuvEvora::Tarsk::RemoteLayerDriver::CompleteInitialization();
    firstFsm->ChangePhase(GamePhase::GAME);
    firstSave->SetFoodDepotQuantity(3);
    firstSave->SetCurrency("Money", 400, true, false);
    firstFsm->ChangePhase(GamePhase::WAITING_TO_LAUNCH);
    firstFsm->ChangePhase(GamePhase::LAUNCH);
    firstFsm->ChangePhase(GamePhase::META_VIEW);
    EXPECT_FALSE(ExistsOnDisk(SaveManager::c_LevelFile));

    ASSERT_TRUE(engine::SceneManager::LoadScene("FlowGame"));
    // The managers are looked up again, as the pointers from the first load belong to the replaced
    // scene.
    SaveManager* save = SingletonMB<SaveManager>::Instance();
    EXPECT_NE(save, nullptr);
    EXPECT_NE(SingletonMB<FSMManager>::Instance(), nullptr);
    Rt().Step(0.02);

    EXPECT_EQ(FlowProbe::s_Log, (Log{"1 created on planet 1", "1 INITIALIZE->INITIALIZE", "1 INITIALIZE->LOADING",
                                     "1 LOADING->GAME", "1 GAME->WAITING_TO_LAUNCH", "1 WAITING_TO_LAUNCH->LAUNCH",
                                     "1 LAUNCH->META_VIEW", "2 created on planet 2", "2 INITIALIZE->LOADING"}));
    EXPECT_EQ(save->GetLevel(), 2);
    EXPECT_EQ(save->GetFoodQuantity(), 0);
    EXPECT_EQ(save->GetCurrency("Money", true, false), 400);
    EXPECT_EQ(m_Log.Count("Variax is initalized"), 1u);
    EXPECT_EQ(m_Log.Count("There is more than one manager"), 0u);
    EXPECT_EQ(engine::ContentLog::ErrorCount(), 0);
}
