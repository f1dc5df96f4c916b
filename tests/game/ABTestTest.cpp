/*
 * Checks that an A/B switch component leaves its object active exactly when a remote tunable
 * equals the component's m_Activate. Each test first settles the tunables, either through the
 * remote layer or by leaving the compiled defaults, and then creates the object, because the
 * decision is taken as the component wakes. Objects come from code or from content templates, so
 * both the rule and the designer settings are covered. Tunables outlive a single object, so tests
 * that loop over remote values reset them before each round.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/ContentLog.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/ObjectRegistry.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/Template.h"
#include "framework/ABTest/ABTest_BubbleVariant.h"
#include "framework/ABTest/ABTest_NoMetalNoEnemy.h"
#include "sdk/foundation/Tarsk/Config.h"
#include "sdk/foundation/Tarsk/RemoteLayerDriver.h"
#include "support/engine/EngineFixture.h"
#include "support/game/FrameworkContent.h"
#include "support/sdk/SdkTestFixture.h"

using RavuvEvora::Tarsk::RemoteLayerDriver;

namespace {

// Builds the engine runtime on top of the SDK fixture and takes it down in the reverse order, so
// the SDK is still there while the runtime's objects are destroyed.
class ABTestTest : public Nuvio::Sdk::Testing::SdkTestFixture {
protected:
    void SetUp() override {
        SdkTestFixture::SetUp();
        m_Runtime = std::make_unique<engine::Runtime>();
    }
    void TearDown() override {
        m_Runtime.reset();
        SdkTestFixture::TearDown();
    }

    // An object holding the test component with m_Activate set before it wakes, as the
    // scene loader does.
    template <class T>
    engine::GameObject* MakeSwitch(bool activate) {
        // The batch ends as the function returns, after m_Activate is set. The component wakes
        // then, so the caller receives an object whose switch has already acted.
        engine::AwakeBatch batch;
        auto* object = engine::GameObject::Create("Variant");
        object->AddComponent<T>()->m_Activate = activate;
        return object;
    }

    // Outlives the runtime: recorders still write while it shuts down.
    std::vector<std::string> m_Events;
    std::unique_ptr<engine::Runtime> m_Runtime;
};

}  // namespace

TEST_F(ABTestTest, ObjectIsActiveExactlyWhenTheTunableEqualsActivate) {
    struct Case {
        bool remote, activate, active;
    };
    // The four rows are the full truth table: the object is active when both values agree, so
    // false with false is active just like true with true.
    const Case cases[] = {{true, true, true}, {false, false, true}, {true, false, false}, {false, true, false}};
    for (const auto& c : cases) {
        // Clears the previous round's values, so the update that follows counts as a first one
        // again.
        RavuvEvora::Tarsk::Config::Reset();
        RemoteLayerDriver::CompleteFirstUpdate(
            nlohmann::json{{"NEW_TUTO_V31", c.remote}, {"NO_METAL_NO_ENNEMIS", c.remote}});
        EXPECT_EQ(MakeSwitch<ABTest_BubbleVariant>(c.activate)->ActiveSelf(), c.active)
            << "remote " << c.remote << " activate " << c.activate;
        EXPECT_EQ(MakeSwitch<ABTest_NoMetalNoEnemy>(c.activate)->ActiveSelf(), c.active)
            << "remote " << c.remote << " activate " << c.activate;
    }
}

TEST_F(ABTestTest, BeforeTheRemoteLayerIsReadyTheCompiledDefaultsDecide) {
    // NEW_TUTO_V31 defaults to true, NO_METAL_NO_ENNEMIS to false.
    EXPECT_FALSE(MakeSwitch<ABTest_BubbleVariant>(false)->ActiveSelf());
    // The default true equals m_Activate true, so the object stays on.
    EXPECT_TRUE(MakeSwitch<ABTest_BubbleVariant>(true)->ActiveSelf());
    // Here the default is false, so the setting that keeps the object on is the opposite one.
    EXPECT_TRUE(MakeSwitch<ABTest_NoMetalNoEnemy>(false)->ActiveSelf());
    EXPECT_FALSE(MakeSwitch<ABTest_NoMetalNoEnemy>(true)->ActiveSelf());
}

TEST_F(ABTestTest, SwitchRunsBeforeOrdinaryComponentsAndOnlyOnce) {
    RemoteLayerDriver::CompleteFirstUpdate();
    auto& log = m_Events;
    engine::GameObject* hidden = nullptr;
    {
        engine::AwakeBatch batch;
        hidden = engine::GameObject::Create("Hidden");
        hidden->AddComponent<enginetest::Recorder>(&log);  // added first, wakes later
        // The tunable keeps its default of true, so m_Activate false is a mismatch and the object
        // gets switched off.
        hidden->AddComponent<ABTest_BubbleVariant>()->m_Activate = false;
    }
    EXPECT_FALSE(hidden->ActiveSelf());
    EXPECT_TRUE(log.empty());  // switched off before its other components woke

    // Re-activating later wakes the rest; the switch does not act again.
    hidden->SetActive(true);
    // The tunable still differs from m_Activate, so a switch that acted a second time would turn
    // the object off again.
    EXPECT_TRUE(hidden->ActiveSelf());
    EXPECT_EQ(log, (std::vector<std::string>{"Hidden.Awake", "Hidden.OnEnable"}));
    // The lookup goes through the shared base type. The negative order is what puts the switch
    // ahead of the recorder, although the recorder was added first.
    EXPECT_EQ(hidden->GetComponent<ABTest>()->ExecutionOrder(), -100);
}

TEST_F(ABTestTest, SwitchesBuiltFromContentReadTheirDesignerSetting) {
    gametest::ContentRootScope content;
    struct Case {
        bool remote;
        bool bubbleOnActive;  // m_Activate true in content
        bool noMetalOffActive;  // m_Activate false in content
    };
    // Each remote value is tried on one template of each setting, so exactly one of the two
    // objects is active per round.
    for (const Case& c : {Case{true, true, false}, Case{false, false, true}}) {
        RavuvEvora::Tarsk::Config::Reset();
        RemoteLayerDriver::CompleteFirstUpdate(
            nlohmann::json{{"NEW_TUTO_V31", c.remote}, {"NO_METAL_NO_ENNEMIS", c.remote}});
        auto* on = engine::Instantiate(engine::Resources::Load<engine::Template>("ABTest/BubbleVariantOn"));
        auto* off = engine::Instantiate(engine::Resources::Load<engine::Template>("ABTest/NoMetalNoEnemyOff"));
        ASSERT_NE(on, nullptr);
        ASSERT_NE(off, nullptr);
        // Checks the setting as loaded, so an edited template fails here and not as a puzzling
        // activity mismatch below.
        EXPECT_TRUE(on->GetComponent<ABTest_BubbleVariant>()->m_Activate);
        EXPECT_FALSE(off->GetComponent<ABTest_NoMetalNoEnemy>()->m_Activate);
        EXPECT_EQ(on->ActiveSelf(), c.bubbleOnActive) << "remote " << c.remote;
        EXPECT_EQ(off->ActiveSelf(), c.noMetalOffActive) << "remote " << c.remote;
    }
    // A field or type the content reader could not handle would be logged without failing the
    // load, so the log is checked too.
    EXPECT_EQ(engine::ContentLog::ErrorCount(), 0);
}
