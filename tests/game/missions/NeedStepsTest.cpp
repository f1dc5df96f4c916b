/*
 * Checks how steps that wait for a bubble spot's inflation react to real payments, and how remote
 * configuration replaces a converter's cost. The bubble tests make a spot, initialise it, announce
 * the level as ready and run a frame before they pay, since PayLevel needs the spot to have a
 * current need. MakeStep writes the step's notifications into one list of words, so the list tells
 * whether the step was played or ended at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/World/WorldElementFixture.h"
#include "gameplay/missions/GoalStep_ExtendBubble.h"
#include "gameplay/world/BubbleSpot.h"
#include "gameplay/world/Circle.h"
#include "gameplay/world/Converter.h"

namespace {

using Need = NeedCurrency::Need;

// The bubble steps against real bubble spots (no mission panel: steps end without the
// validation animation).
class NeedStepsTest : public worldtest::WorldElementTest {
protected:
    void SetUp() override {
        WorldElementTest::SetUp();
        Remote();
        engine::GameObject* center = engine::GameObject::Create("Center", m_Root->GetTransform());
        center->AddComponent<Circle>()->Init(false, false);
        center->GetComponent<Circle>()->Refresh(4.0f);  // covers the spot at x = 2
    }
    // An untimed spot at (2, 0, 0) with `_Levels` levels of 10 wood.
    BubbleSpot* MakeSpot(int _Levels, const std::string& _Name = "EastBubble") {
        // Holds the spot's creation back until the batch leaves scope, so that it wakes with its
        // prefab and levels already filled in.
        engine::AwakeBatch batch;
        engine::GameObject* go = engine::GameObject::Create(_Name, m_Root->GetTransform());
        go->GetTransform()->SetPosition({2.0f, 0.0f, 0.0f});
        auto* spot = go->AddComponent<BubbleSpot>();
        spot->m_CirclePrefab = Template("World/TestCircle");
        spot->m_CircleGrowDuration = 0.1f;
        for (int i = 0; i < _Levels; ++i) {
            BubbleSpot::SpotLevel level;
            level.m_NeedCurrency = MakeNeed(_Name + "Need" + std::to_string(i), go, {Need(m_Wood.get(), 10)});
            // Radii grow by one per level: 5, 6 and 7 for three levels.
            level.m_InflateRadius = 5.0f + static_cast<float>(i);
            spot->m_Levels.push_back(level);
        }
        return spot;
    }
    GoalStep_ExtendBubble* MakeStep(BubbleSpot* _Spot, bool _Unlock, int32_t _Level) {
        auto* step = engine::GameObject::Create("Step", m_Root->GetTransform())->AddComponent<GoalStep_ExtendBubble>();
        step->m_BubbleSpot = _Spot;
        step->m_InflateUnlock = _Unlock;
        step->m_InflateLevel = _Level;
        // The three members hold the subscriptions of the latest step, so the fixture follows one
        // step at a time.
        m_Started = step->onStepStarted.Subscribe([this](GoalStep*) { m_Events.push_back("started"); });
        m_Played = step->onStepNotInstantSkipped.Subscribe([this](GoalStep*) { m_Events.push_back("played"); });
        m_Ended = step->onStepEnded.Subscribe([this](GoalStep*) { m_Events.push_back("ended"); });
        return step;
    }
    void PayLevel(BubbleSpot* _Spot) {
        // Read anew on each call, because a spot that has been paid moves on to the need of its
        // next level. A failed assertion below returns from this helper only, and the calling test
        // goes on.
        NeedCurrency* need = _Spot->GetNeedCurrency();
        ASSERT_NE(need, nullptr);
        // Loops over a copy, so payments that change the need's own list cannot disturb the
        // iteration. Giving the remaining count also completes a need that is partly paid.
        for (const Need& n : std::vector<Need>(need->m_Needs)) Give(need, n.m_Data.Get(), n.GetRemCount());
        Frames(3);
    }

    std::vector<std::string> m_Events;
    int m_Cases = 0;
    engine::Subscription m_Started, m_Played, m_Ended;
};

// Inflate levels count from zero: the first payment gives level 0, the second level 1 and the
// third level 2. A target of 2 therefore needs all three levels of 10 wood.
TEST_F(NeedStepsTest, AStepUpToInflateLevelTwoIgnoresTheFirstTwoInflations) {
    BubbleSpot* spot = MakeSpot(3);
    spot->Initialize(nullptr);
    LevelReady();
    Frames(1);
    ASSERT_TRUE(spot->IsRevived());
    GoalStep_ExtendBubble* step = MakeStep(spot, false, 2);
    step->CheckBegin();
    EXPECT_EQ(m_Events, (std::vector<std::string>{"started", "played"}));
    EXPECT_EQ(step->GetNeedCurrency(), spot->GetNeedCurrency());
    PayLevel(spot);
    PayLevel(spot);
    EXPECT_EQ(spot->GetInflateLevel(), 1);
    EXPECT_TRUE(step->IsStarted());
    EXPECT_EQ(m_Events.size(), 2u);
    PayLevel(spot);
    EXPECT_EQ(spot->GetInflateLevel(), 2);
    EXPECT_FALSE(step->IsStarted());
    EXPECT_EQ(m_Events, (std::vector<std::string>{"started", "played", "ended"}));
}

TEST_F(NeedStepsTest, AnUnlockStepOnABubbleAlreadyInflatedCompletesAtOnce) {
    struct Case {
        bool unlock;
        int32_t level;
        bool instant;
    };
    // One paid level puts the spot at inflate level 0. The unlock step and the step aiming at
    // level 0 are then met at their beginning, while level 1 is still ahead and that step is
    // played.
    for (const Case& c : {Case{true, 0, true}, Case{false, 0, true}, Case{false, 1, false}}) {
        SCOPED_TRACE(std::to_string(c.unlock) + " " + std::to_string(c.level));
        m_Events.clear();
        // The spots of the previous case go first and a frame passes before the next is made, so
        // each case deals with one spot.
        for (BubbleSpot* old : m_Root->GetComponentsInChildren<BubbleSpot>(true)) engine::Object::Destroy(old->GetGameObject());
        Frames(1);
        // A fresh name per case: the spots save their levels under their name.
        BubbleSpot* spot = MakeSpot(2, "Bubble" + std::to_string(m_Cases++));
        spot->Initialize(nullptr);
        LevelReady();
        Frames(1);
        PayLevel(spot);  // inflated before the step begins
        ASSERT_TRUE(spot->IsInflated());
        GoalStep_ExtendBubble* step = MakeStep(spot, c.unlock, c.level);
        step->CheckBegin();
        if (c.instant)
            EXPECT_EQ(m_Events, (std::vector<std::string>{"started", "ended"}));
        else
            EXPECT_EQ(m_Events, (std::vector<std::string>{"started", "played"}));
        // A step left running could still write to m_Events after the next case has cleared it.
        engine::Object::Destroy(step->GetGameObject());
    }
}

TEST_F(NeedStepsTest, AConverterTakesTheConvertersEntryOfTheRepairPayloadByItsKey) {
    // Both lists hold an entry named "Press", with 40 gold under barricades and 25 under
    // converters, so the name alone cannot pick the right one. A count of 25 shows that the
    // converters' list was used.
    Remote({{"REPAIRABLES_CONFIG_WORLD1",
             R"({"barricades":[{"name":"Press","resources":[{"type":"Gold","amount":40}]}],
                 "converters":[{"name":"Press","timer":0,"resources":[{"type":"Gold","amount":25}]}]})"}});
    engine::GameObject* go = engine::GameObject::Create("Press", m_Root->GetTransform());
    auto* converter = go->AddComponent<Converter>();
    converter->m_NeedCurrency = MakeNeed("PressNeed", go, {Need(m_Wood.get(), 10)});
    // The converter and its need of 10 wood are in place before Init applies the payload. The gold
    // must replace the wood, not join it, hence the check for a single entry.
    m_Level->Init(0);
    ASSERT_EQ(converter->m_NeedCurrency->m_Needs.size(), 1u);
    EXPECT_EQ(converter->m_NeedCurrency->m_Needs[0].m_Data.Get(), m_Gold.get());
    EXPECT_EQ(converter->m_NeedCurrency->m_Needs[0].m_Count, 25);
}

}  // namespace
