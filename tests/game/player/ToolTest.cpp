/*
 * Plays the player's tools against a recording grinder on a stepped clock and compares the hit
 * times, animation states and floats they leave behind. A test hands a TestGrinder to a tool's
 * Play, then advances frames with Run; the tool calls back into the grinder, whose vectors are
 * what the assertions read. Cutters are configured in code, while the fishing rod comes from its
 * template and so depends on loaded content as well. Play has to precede Run, because hits arrive
 * only as frames are stepped. The volume, golden material and tool choice tests need no clock and
 * call their subjects directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Material.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/rendering/LineRenderer.h"
#include "engine/rendering/MeshRenderer.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/IGrinder.h"
#include "gameplay/player/Tool.h"
#include "gameplay/player/ToolData.h"
#include "gameplay/player/ToolManager.h"
#include "gameplay/player/Tool_Cut.h"
#include "gameplay/player/Tool_FishingRod.h"
#include "gameplay/player/Tool_FishingRodStopper.h"
#include "support/engine/EngineFixture.h"

namespace {

// Notes the hit moments and the states a tool shows.
class TestGrinder : public engine::Behaviour, public IGrinder {
public:
    // Absolute engine seconds, so a test subtracts the time it noted before Play.
    std::vector<double> m_Hits;
    // Both kinds of animation call share this list to keep their order; the "~" prefix marks a
    // cross-fade.
    std::vector<std::pair<std::string, float>> m_States;
    engine::Vector3 m_Target{0.0f, 0.0f, 4.0f};
    // Null unless a test sets it, which is how the rod gets a cycle with no catch.
    CurrencyData* m_Currency = nullptr;

    void GrindHit() override { m_Hits.push_back(engine::Time::TimeAsDouble()); }
    engine::Transform* GetGrinderTransform() override { return GetTransform(); }
    engine::Vector3 GetGrindablePos() override { return m_Target; }
    void PlayAnimState(const std::string& _State, float _Percent) override { m_States.emplace_back(_State, _Percent); }
    void CrossFadeAnimState(const std::string& _State, float, float _Percent) override {
        m_States.emplace_back("~" + _State, _Percent);
    }
    CurrencyData* GetGrindableCurrency() override { return m_Currency; }
};

class ToolTest : public enginetest::EngineTest {
protected:
    TestGrinder* Grinder() { return engine::GameObject::Create("Grinder")->AddComponent<TestGrinder>(); }

    // Hit percents are fractions of one cycle and _Frequency is the cycle's length in seconds, not
    // a rate: 0.5 with a frequency of 0.5 first hits at 0.25 s.
    Tool_Cut* Cutter(std::vector<float> _Hits, float _Frequency) {
        auto* cutter = engine::GameObject::Create("Cutter")->AddComponent<Tool_Cut>();
        cutter->m_PlayerStateName = "Chop";
        cutter->m_PlayerStateHitPercents = std::move(_Hits);
        cutter->m_GrindFrequency = _Frequency;
        return cutter;
    }
    void Run(double _Seconds) {
        // The tiny slack absorbs rounding in the summed 0.02 s frames; without it a sum landing
        // just under the end would cost one extra frame.
        double end = engine::Time::TimeAsDouble() + _Seconds - 1e-9;
        while (engine::Time::TimeAsDouble() < end) Rt().Step(0.02);
    }
    // Counts floats across the scene, not per rod, so the expected numbers hold only while a test
    // has a single rod.
    static size_t Floats() { return engine::Object::FindObjectsOfType<Tool_FishingRodStopper>(true).size(); }
};

// A second hit point adds no second hit: with 0.2 and 0.7 in a one-second cycle the hits come at
// 0.2, 1.2, 2.2 and 3.2 s, and none at 0.7.
TEST_F(ToolTest, ACutterHitsAtItsHitPointsOncePerPeriod) {
    struct Case {
        std::vector<float> points;
        float frequency;
        std::vector<double> hits;  // after Play
    };
    for (const Case& c : {Case{{0.2f, 0.7f}, 1.0f, {0.2, 1.2, 2.2, 3.2}}, Case{{0.5f}, 1.0f, {0.5, 1.5, 2.5, 3.5}},
                          Case{{0.5f}, 0.5f, {0.25, 0.75, 1.25, 1.75, 2.25, 2.75, 3.25, 3.75}}}) {
        TestGrinder* grinder = Grinder();
        Tool_Cut* cutter = Cutter(c.points, c.frequency);
        const double start = engine::Time::TimeAsDouble();
        cutter->Play(grinder);
        // 3.9 s ends well clear of the next hit in each case (4.2, 4.5 and 4.25 s), so the count
        // does not hinge on a single frame.
        Run(3.9);
        ASSERT_EQ(grinder->m_Hits.size(), c.hits.size()) << c.frequency;
        // A hit can only fall on a frame, so the tolerance is slightly wider than one 0.02 s step.
        for (size_t i = 0; i < c.hits.size(); ++i) EXPECT_NEAR(grinder->m_Hits[i] - start, c.hits[i], 0.025) << i;
        engine::Object::Destroy(cutter->GetGameObject());
        engine::Object::Destroy(grinder->GetGameObject());
        // One frame after the two Destroy calls, so the next case does not begin in the same frame
        // as the clean-up.
        Rt().Step(0.02);
    }
}

// The percent must stay in [0, 1): a cycle that runs past the end continues from the start instead
// of reporting 1 or more.
TEST_F(ToolTest, TheCutterScrubsItsStateAcrossTheEndBetweenHits) {
    TestGrinder* grinder = Grinder();
    Tool_Cut* cutter = Cutter({0.5f}, 1.0f);
    cutter->Play(grinder);
    Run(2.0);
    float highest = 0.0f;
    bool wrapped = false;
    float previous = 0.0f;
    for (auto& [state, percent] : grinder->m_States) {
        EXPECT_EQ(state, "Chop");
        EXPECT_GE(percent, 0.0f);
        EXPECT_LT(percent, 1.0f);
        highest = std::max(highest, percent);
        // Only a drop of more than half the range counts as a wrap, such as 0.98 to 0.0; a small
        // step backwards would not.
        if (percent + 0.5f < previous) wrapped = true;
        previous = percent;
    }
    EXPECT_GT(highest, 0.95f);
    EXPECT_TRUE(wrapped);
}

TEST_F(ToolTest, StoppingAToolOrLosingItsGrinderEndsItsHits) {
    TestGrinder* grinder = Grinder();
    Tool_Cut* cutter = Cutter({0.5f}, 1.0f);
    cutter->Play(grinder);
    // Takes in the hits at 0.5 and 1.5 s and stops before the one due at 2.5 s.
    Run(1.6);
    ASSERT_EQ(grinder->m_Hits.size(), 2u);
    cutter->Stop();
    EXPECT_FALSE(cutter->IsPlaying());
    Run(3.0);
    EXPECT_EQ(grinder->m_Hits.size(), 2u);

    cutter->Play(grinder);
    // The pointer must not be read after this, so the remaining check looks at the cutter instead.
    engine::Object::Destroy(grinder->GetGameObject());
    Run(2.0);  // a grinder gone mid-cycle ends the routine quietly
    EXPECT_FALSE(cutter->IsDestroyed());
}

TEST_F(ToolTest, ACutterWithoutHitPointsNeverHits) {
    TestGrinder* grinder = Grinder();
    Tool_Cut* cutter = Cutter({}, 1.0f);
    cutter->Play(grinder);
    Run(2.0);
    EXPECT_TRUE(grinder->m_Hits.empty());
}

// The samples lie on 1 - distance / 8 with no clamp at zero: 8.5 gives -0.0625, and the sign alone
// tells that the tool is out of earshot.
TEST_F(ToolTest, VolumeFadesWithTheHorizontalDistanceToTheAstronaut) {
    EXPECT_FLOAT_EQ(Tool::VolumeAt(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(Tool::VolumeAt(4.0f), 0.5f);
    EXPECT_FLOAT_EQ(Tool::VolumeAt(8.0f), 0.0f);
    EXPECT_LT(Tool::VolumeAt(8.5f), 0.0f);  // nothing plays
}

TEST_F(ToolTest, GoldenSwapsOnlyTheListedSlotsAndNormalRestoresThem) {
    engine::Material handle, blade, golden, other;
    auto* go = engine::GameObject::Create("Axe");
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterials({&handle, &blade});
    auto* tool = go->AddComponent<Tool>();
    // The entry holds the renderer, the slot index, the normal material and the golden one, so
    // slot 0 with the handle is left alone.
    tool->m_Renderers.push_back({renderer, 1, &blade, &golden});
    // Slot 5 of a two-slot renderer has to be skipped: the comparisons below would fail if the
    // material list grew or took this entry's material.
    tool->m_Renderers.push_back({renderer, 5, &blade, &other});  // a slot the renderer lacks
    tool->SetGolden(true);
    EXPECT_EQ(renderer->SharedMaterials(), (std::vector<engine::Material*>{&handle, &golden}));
    tool->SetGolden(false);
    EXPECT_EQ(renderer->SharedMaterials(), (std::vector<engine::Material*>{&handle, &blade}));
}

class FishingTest : public ToolTest {
protected:
    // Uses EXPECT because a fatal ASSERT cannot return from a function that has a result; callers
    // therefore check for null themselves before using the rod.
    Tool_FishingRod* Rod() {
        auto* templ = engine::Resources::Load<engine::Template>("Templates/Tools/FishingRod");
        EXPECT_NE(templ, nullptr);
        engine::GameObject* go = engine::Instantiate(templ);
        return go ? go->GetComponent<Tool_FishingRod>() : nullptr;
    }
};

// The checkpoints follow one cycle from Play: the throw ends near 0.62 s, the wait near 2.42 s and
// the reel-in near 3.12 s. The runs stop at about 0.5, 2.0, 3.0 and 3.3 s, one in each phase and
// one after the hit.
TEST_F(FishingTest, EachCycleThrowsAFloatOnALineReelsTheCatchInAndHitsOnce) {
    TestGrinder* grinder = Grinder();
    grinder->m_Currency = engine::Resources::Load<CurrencyData>("Currencies/Food");
    Tool_FishingRod* rod = Rod();
    ASSERT_NE(rod, nullptr);
    const double start = engine::Time::TimeAsDouble();
    rod->Play(grinder);
    Run(0.5);  // into the throw, past its 40 %
    ASSERT_EQ(Floats(), 1u);
    ASSERT_TRUE(rod->m_FishingLineInstance);
    EXPECT_EQ(rod->m_FishingLineInstance->PositionCount(), 2);
    Tool_FishingRodStopper* stopper = rod->m_FishingRodStopperInstance.Get();
    ASSERT_NE(stopper, nullptr);
    ASSERT_TRUE(stopper->m_CurrencyObject);
    EXPECT_FALSE(stopper->m_CurrencyObject->ActiveSelf());  // the catch shows at the reel-in
    Run(1.5);  // waiting: the float lies at the node
    EXPECT_NEAR(engine::Vector3::Distance(stopper->GetTransform()->Position(), grinder->m_Target), 0.0f, 1e-3f);
    Run(1.0);  // reeling in
    EXPECT_TRUE(stopper->m_CurrencyObject->ActiveSelf());
    EXPECT_TRUE(grinder->m_Hits.empty());
    Run(0.3);
    ASSERT_EQ(grinder->m_Hits.size(), 1u);
    // One frame + 0.6 + 1.8 + 0.7 s, then the hit.
    EXPECT_NEAR(grinder->m_Hits[0] - start, 3.12, 0.05);
    Rt().Step(0.02);
    EXPECT_EQ(Floats(), 0u);
    // Ends about 7.0 s after Play, which leaves room for the cross-fade and another 3.1 s cycle
    // but not for a third hit.
    Run(3.7);  // the cross-fade back and a second cycle
    EXPECT_EQ(grinder->m_Hits.size(), 2u);
}

TEST_F(FishingTest, ARodStoppedDuringTheWaitLeavesNoFloatAndGivesNoHit) {
    TestGrinder* grinder = Grinder();
    Tool_FishingRod* rod = Rod();
    ASSERT_NE(rod, nullptr);
    rod->Play(grinder);
    // 1.5 s falls inside the wait, after the throw and before the reel-in.
    Run(1.5);
    ASSERT_EQ(Floats(), 1u);
    EXPECT_FALSE(rod->m_FishingRodStopperInstance->m_CurrencyObject);  // no resource: a float without a catch
    rod->Stop();
    Rt().Step(0.02);
    EXPECT_EQ(Floats(), 0u);
    // Longer than a whole cycle, so a routine that had survived Stop would have hit by now.
    Run(4.0);
    EXPECT_TRUE(grinder->m_Hits.empty());
}

TEST_F(FishingTest, ARodDestroyedMidCycleTakesItsFloatWithIt) {
    TestGrinder* grinder = Grinder();
    Tool_FishingRod* rod = Rod();
    ASSERT_NE(rod, nullptr);
    rod->Play(grinder);
    Run(1.5);
    ASSERT_EQ(Floats(), 1u);
    // Stop is not called here: the float is found by a scene-wide search, so it disappears only if
    // the rod's own destruction removes it.
    engine::Object::Destroy(rod->GetGameObject());
    Rt().Step(0.02);
    EXPECT_EQ(Floats(), 0u);
}

TEST_F(ToolTest, TheManagerPicksTheFirstToolOfTheFolderThatHarvestsTheResource) {
    auto* manager = engine::GameObject::Create("ToolManager")->AddComponent<ToolManager>();
    // The list is already filled when AddComponent returns, with no frame stepped in between.
    ASSERT_EQ(manager->m_Tools.size(), 3u);
    struct Case {
        const char* resource;
        const char* tool;
    };
    // Gold and Stone share the Pickaxe, so one tool can serve several resources.
    for (const Case& c : {Case{"Currencies/Wood", "Axe"}, Case{"Currencies/Gold", "Pickaxe"},
                          Case{"Currencies/Stone", "Pickaxe"}, Case{"Currencies/Food", "FishingRod"}}) {
        ToolData* tool = manager->GetTool(engine::Resources::Load<CurrencyData>(c.resource));
        ASSERT_NE(tool, nullptr) << c.resource;
        EXPECT_EQ(tool->m_ToolPrefab.Name(), c.tool) << c.resource;
    }
    // A resource that no tool harvests and a null resource both give null, so callers have to
    // check the result.
    EXPECT_EQ(manager->GetTool(engine::Resources::Load<CurrencyData>("Currencies/Money")), nullptr);
    EXPECT_EQ(manager->GetTool(nullptr), nullptr);
}

}  // namespace
