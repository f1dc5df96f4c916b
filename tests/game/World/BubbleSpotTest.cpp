/*
 * Plays bubble spots through their life: a level's needs are paid, a timer and its button may hold
 * it back, then the spot inflates, saves its step, swaps its model and grows a circle that revives
 * what it reaches. The fixture builds, loads and pays spots; a spot has to be initialised and
 * revived before it is paid. After Restart the tests build the same spots again under the same
 * names, so that saved progress is found. Other tests cover remote tuning, the countdown text and
 * a bridge tied to a spot's level.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <tuple>
#include <utility>

#include "engine/UI/Button.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "framework/Utils/Utilities.h"
#include "game/World/WorldElementFixture.h"
#include "gameplay/world/BubbleSpot.h"
#include "gameplay/world/Circle.h"
#include "gameplay/world/Revivable_Bridge.h"
#include "gameplay/world/UnlockTimer.h"
#include "ui/World/BubbleSpotTimer.h"
#include "ui/World/DisplayNeedCompletion.h"

using Need = NeedCurrency::Need;
using platform::TimeSpan;

namespace {

// One level in short form. For example {{{5, 0}}, 4.0f, 50.0f} means 5 wood, no gold, a radius of
// 4 and a timer of 50 minutes.
struct LevelSpec {
    std::vector<std::pair<int, int>> wood_gold;  // amounts of wood and gold (0 = not needed)
    float radius;
    float timer;  // minutes
};

class BubbleSpotTest : public worldtest::WorldElementTest {
protected:
    // A spot at (x, 0, 0) with its two models and one need per level.
    BubbleSpot* MakeSpot(const std::string& _Name, float _X, const std::vector<LevelSpec>& _Levels,
                         bool _InflatedAtStart = false) {
        engine::AwakeBatch batch;
        engine::GameObject* go = engine::GameObject::Create(_Name, m_Root->GetTransform());
        go->GetTransform()->SetPosition({_X, 0.0f, 0.0f});
        auto* spot = go->AddComponent<BubbleSpot>();
        spot->m_NormalModel = engine::GameObject::Create("Normal", go->GetTransform());
        spot->m_TouchedModel = engine::GameObject::Create("Touched", go->GetTransform());
        spot->m_CirclePrefab = Template("World/TestCircle");
        spot->m_TimerUIPrefab = Template("World/TestBubbleTimer");
        spot->m_DisplayNeedCompletionZonePrefab = Template("World/TestGauge");
        spot->m_CircleGrowDuration = 1.0f;
        // The growth runs evenly over one second, so the tests can reckon by elapsed time what
        // state the circle is in.
        spot->m_CircleGrowCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        spot->m_InflatedAtStart = _InflatedAtStart;
        // The object's name is also the remote key, so a payload addresses a spot by the name the
        // test gave it.
        spot->RemoteConfigBubbleKey = _Name;
        int index = 0;
        for (const LevelSpec& spec : _Levels) {
            std::vector<Need> needs;
            for (auto [wood, gold] : spec.wood_gold) {
                // An amount of 0 adds no need at all: {10, 0} makes one need and {10, 5} makes
                // two, wood before gold.
                if (wood > 0) needs.emplace_back(m_Wood.get(), wood);
                if (gold > 0) needs.emplace_back(m_Gold.get(), gold);
            }
            BubbleSpot::SpotLevel level;
            // The running index gives names such as EastBubbleNeed0 and EastBubbleNeed1, and they
            // come out the same whenever the spot is built again.
            level.m_NeedCurrency = MakeNeed(_Name + "Need" + std::to_string(index++), go, needs);
            level.m_InflateRadius = spec.radius;
            level.m_ExpendTimerInMinutes = spec.timer;
            spot->m_Levels.push_back(level);
        }
        return spot;
    }
    // The level set-up, the revival by the circles and the first frame.
    void Load(BubbleSpot* _Spot, const BubblesRemoteConfig* _Payload = nullptr) {
        // The order matters: the spot sets up its levels first, then the level is declared ready,
        // and the frame lets the start handlers run.
        _Spot->Initialize(_Payload);
        LevelReady();
        Frames(1);
    }
    static NeedCurrency* NeedOf(BubbleSpot* _Spot, int _Level) {
        return _Spot->m_Levels[static_cast<size_t>(_Level)].m_NeedCurrency.Get();
    }
    // Pays the whole level in one gift per resource.
    void PayLevel(BubbleSpot* _Spot) {
        NeedCurrency* need = _Spot->GetNeedCurrency();
        // A failed ASSERT leaves only this helper, not the calling test, which goes on with its
        // next line.
        ASSERT_NE(need, nullptr);
        // The loop runs over a copy because the last gift can complete the level and move the spot
        // on while the loop is still in progress. The amounts are those still owed when the copy
        // was made.
        for (const Need& n : std::vector<Need>(need->m_Needs)) Give(need, n.m_Data.Get(), n.GetRemCount());
    }
    static void Press(BubbleSpot* _Spot, const std::string& _Button) {
        BubbleSpotTimer* timer = _Spot->GetTimerUI();
        ASSERT_NE(timer, nullptr);
        engine::GameObject* go = nullptr;
        // A button that is not offered yet is still found here, which the timed test relies on
        // when it presses too early.
        for (auto* button : timer->GetGameObject()->GetComponentsInChildren<engine::UI::Button>(true))
            if (button->GetGameObject()->Name() == _Button) go = button->GetGameObject();
        ASSERT_NE(go, nullptr);
        go->GetComponent<engine::UI::Button>()->Press();
    }
    std::vector<int> m_Inflates;
    // The handle belongs to the fixture rather than to Listen, since levels are paid after Listen
    // has returned.
    engine::Subscription m_InflateListener;
    void Listen(BubbleSpot* _Spot) {
        m_InflateListener = _Spot->onInflate.Subscribe([this](int32_t _Level) { m_Inflates.push_back(_Level); });
    }
};

}  // namespace

TEST_F(BubbleSpotTest, PayingTheFirstLevelInflatesGrowsTheCircleAndRevivesWhatItReaches) {
    Remote();
    engine::GameObject* center = engine::GameObject::Create("Center", m_Root->GetTransform());
    center->AddComponent<Circle>()->Init(false, false);
    center->GetComponent<Circle>()->Refresh(4.0f);  // the spot at x = 2 lies in the start bubble
    BubbleSpot* spot = MakeSpot("EastBubble", 2.0f, {{{{10, 0}}, 6.0f, 0.0f}, {{{10, 5}}, 9.0f, 0.0f}});
    // The crate is also 7 from the centre, outside the start circle of radius 4, so only the
    // spot's own circle can revive it.
    Revivable* crate = AddElement("Crate", 7.0f, 0.0f);  // 5 from the spot: reached by radius 6
    Listen(spot);
    Load(spot);
    ASSERT_TRUE(spot->IsRevived());
    ASSERT_FALSE(crate->IsRevived());
    EXPECT_TRUE(NeedOf(spot, 0)->IsEnabled());
    // Only the need of the current level is open. The next one opens when this level is done.
    EXPECT_FALSE(NeedOf(spot, 1)->IsEnabled());
    EXPECT_TRUE(spot->m_NormalModel->ActiveSelf());

    PayLevel(spot);
    EXPECT_TRUE(spot->IsInflated());
    // The inflate level is the index of the last finished level, while the saved state counts
    // finished levels. After the first payment they are 0 and 1.
    EXPECT_EQ(spot->GetInflateLevel(), 0);
    EXPECT_EQ(m_Inflates, (std::vector<int>{0}));
    EXPECT_EQ(SavedState("BubbleSpot", "EastBubble"), 1);
    EXPECT_EQ(Checkpoints(), (std::vector<std::string>{"Checkpoint:Level_0:EastBubble_0"}));
    EXPECT_FALSE(spot->m_NormalModel->ActiveSelf());
    EXPECT_TRUE(spot->m_TouchedModel->ActiveSelf());
    // The paid need is switched off and the next one opened at once, without waiting for the
    // circle to grow.
    EXPECT_FALSE(NeedOf(spot, 0)->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(NeedOf(spot, 1)->IsEnabled());
    EXPECT_EQ(spot->GetNeedCurrency(), NeedOf(spot, 1));

    Circle* circle = spot->GetCircle();
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->GetGameObject()->Name(), "Circle_EastBubble");
    // The growth waits a second, then follows the curve over its duration.
    Seconds(1.0);
    EXPECT_FALSE(crate->IsRevived());
    // This is 1.5 seconds after the payment: one second of waiting and half of the one-second
    // growth, so the radius is still on its way.
    Seconds(0.5);
    EXPECT_GT(circle->m_Radius, 2.0f);
    EXPECT_LT(circle->m_Radius, 6.0f);
    // The total is now 2.1 seconds, just past the 2 that waiting and growing take together.
    Seconds(0.6);
    EXPECT_FLOAT_EQ(circle->m_Radius, 6.0f);
    EXPECT_FLOAT_EQ(circle->m_Position.x, 2.0f);
    // The circle has its full size, and these frames give its reach time to take effect on the
    // crate.
    Frames(2);
    EXPECT_TRUE(crate->IsRevived());
}

TEST_F(BubbleSpotTest, LaterLevelsGrowTheSameCircleAndTheLastLeavesNoNeed) {
    Remote();
    BubbleSpot* spot = MakeSpot("EastBubble", 0.0f, {{{{5, 0}}, 4.0f, 0.0f}, {{{5, 0}}, 8.0f, 0.0f}});
    Listen(spot);
    Load(spot);
    spot->Revive(true);
    PayLevel(spot);
    // Waiting and growing take 2 seconds, so after 4 the first circle is at rest before the second
    // level is paid.
    Seconds(4.0);
    Circle* circle = spot->GetCircle();
    ASSERT_NE(circle, nullptr);
    ASSERT_FLOAT_EQ(circle->m_Radius, 4.0f);

    PayLevel(spot);
    // The step now equals the number of levels, which means all are done, so there is neither a
    // current nor a next need.
    EXPECT_EQ(spot->GetStep(), 2);
    EXPECT_EQ(spot->GetNeedCurrency(), nullptr);
    EXPECT_EQ(spot->GetNextNeeds(), nullptr);
    EXPECT_EQ(SavedState("BubbleSpot", "EastBubble"), 2);
    std::vector<float> radii;
    // The radius is sampled on every frame, so a drop or a restart from zero during the growth
    // would break the sorted check below.
    for (int i = 0; i < 150; ++i) {
        Frames(1);
        radii.push_back(circle->m_Radius);
    }
    EXPECT_EQ(spot->GetCircle(), circle);  // no second circle
    EXPECT_TRUE(std::is_sorted(radii.begin(), radii.end()));
    EXPECT_GE(radii.front(), 4.0f);  // never below the old radius
    EXPECT_FLOAT_EQ(radii.back(), 8.0f);
    EXPECT_EQ(m_Inflates, (std::vector<int>{0, 1}));
    EXPECT_TRUE(spot->GetDisplayNeedCompletion()->IsCompleted());
    EXPECT_EQ(Checkpoints(),
              (std::vector<std::string>{"Checkpoint:Level_0:EastBubble_0", "Checkpoint:Level_0:EastBubble_1"}));
}

TEST_F(BubbleSpotTest, ATimedLevelWaitsForItsTimerAndTheInflateButton) {
    Remote();  // chunk rule on: chunk 30, threshold 15
    BubbleSpot* spot = MakeSpot("EastBubble", 0.0f, {{{{5, 0}}, 4.0f, 50.0f}});
    Load(spot);
    spot->Revive(true);
    PayLevel(spot);
    EXPECT_TRUE(spot->IsInflatePending());
    EXPECT_FALSE(spot->IsInflated());
    // The pending state is written to the save as well as held by the spot, so a waiting level is
    // on record before the game closes.
    EXPECT_TRUE(m_Save->GetBubbleSpotInflatePending(spot->GetGameObject()));
    EXPECT_FALSE(NeedOf(spot, 0)->IsEnabled());
    BubbleSpotTimer* timer = spot->GetTimerUI();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->IsEnabled());
    EXPECT_TRUE(timer->IsTimeCutShown());
    EXPECT_FALSE(timer->IsInflateButtonShown());
    EXPECT_EQ(timer->TimerText(), "00:50:00");
    EXPECT_EQ(timer->TimeCutCaption(), "UNLOCK_NOW");  // 50 < 2 x 30: one video removes it all

    // The argument is in minutes: 50 - 20.5 leaves 29.5, shown as 00:29:30.
    Later(20.5);
    Frames(1);
    EXPECT_EQ(timer->TimerText(), "00:29:30");
    Press(spot, "InflateButton");  // not offered yet: nothing happens
    EXPECT_FALSE(spot->IsInflated());

    // 50.5 minutes have now passed, half a minute more than the timer. The wait is over, but the
    // level is not inflated by the clock alone.
    Later(30.0);
    Frames(1);
    EXPECT_FALSE(spot->IsInflatePending());
    EXPECT_TRUE(timer->IsInflateButtonShown());
    EXPECT_FALSE(spot->IsInflated());  // waits for the button
    Press(spot, "InflateButton");
    EXPECT_TRUE(spot->IsInflated());
    EXPECT_FALSE(timer->IsEnabled());
    // Pressing the button also clears the saved pending flag.
    EXPECT_FALSE(m_Save->GetBubbleSpotInflatePending(spot->GetGameObject()));
}

TEST_F(BubbleSpotTest, ARewardedVideoCutsTheTimerWholeUnderTwoChunksAndOneChunkAbove) {
    struct Case {
        float timer;
        bool granted;
        double leftMinutes;
    };
    // With a chunk of 30, a timer of 50 is below 2 x 30 and is removed whole. 90 is not, so it
    // loses one chunk: 90 - 30 = 60. A refused video leaves all 90.
    const Case cases[] = {{50.0f, true, 0.0}, {90.0f, true, 60.0}, {90.0f, false, 90.0}};
    Remote();
    AdManager* ads = CreateAdManager();
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("timer " + std::to_string(c.timer) + (c.granted ? " granted" : " refused"));
        // Each case uses a new name, so the state saved by one case is not picked up by the next.
        BubbleSpot* spot = MakeSpot("Bubble" + std::to_string(index++), 0.0f, {{{{5, 0}}, 4.0f, c.timer}});
        Load(spot);
        spot->Revive(true);
        PayLevel(spot);
        // With an ad manager present, pressing this button while time is left asks for a rewarded
        // video. The timed test creates none, and there the early press has no effect.
        Press(spot, "InflateButton");
        ASSERT_FALSE(m_Ads.Rewarded->m_Shows.empty());
        EXPECT_EQ(m_Ads.Rewarded->m_Shows.back(), "BubbleTimeReduce");
        if (c.granted)
            m_Ads.Rewarded->Complete();
        else
            m_Ads.Rewarded->Fail();
        // The cut is measured before another frame runs. The button's state is checked only after
        // the next frame, when the timer display has caught up.
        EXPECT_NEAR(spot->GetRemainingTime().TotalMinutes(), c.leftMinutes, 1e-6);
        Frames(1);
        EXPECT_EQ(spot->GetTimerUI()->IsInflateButtonShown(), c.leftMinutes <= 0.0);
    }
    (void)ads;
}

TEST_F(BubbleSpotTest, WithoutTheChunkRuleEveryLevelIsTimedAndTheCutIsCountedInHours) {
    Remote({{"RV_BUBBLETIMER_TIMECHUNK", 0.0}});  // the cut is RV_TIMERBUBBLE_HOURCOUNT = 6 hours
    BubbleSpot* instant = MakeSpot("Instant", 0.0f, {{{{5, 0}}, 4.0f, 0.0f}});
    Load(instant);
    instant->Revive(true);
    PayLevel(instant);
    EXPECT_TRUE(instant->IsInflatePending());  // a timer of 0 still goes through the timer
    // The zero timer needs one frame to be seen as run out, after which the button is offered.
    Frames(1);
    EXPECT_TRUE(instant->GetTimerUI()->IsInflateButtonShown());

    CreateAdManager();
    BubbleSpot* spot = MakeSpot("Long", 0.0f, {{{{5, 0}}, 4.0f, 180.0f}});
    // Load has already declared the level ready for the first spot, so this one is only
    // initialised, revived and given a frame.
    spot->Initialize(nullptr);
    spot->Revive(true);
    Frames(1);
    PayLevel(spot);
    Frames(1);
    EXPECT_EQ(spot->GetTimerUI()->TimeCutCaption(), "UNLOCK_NOW");  // 6 hours is not within 3
    EXPECT_EQ(spot->GetTimerUI()->TimerText(), "03:00:00");
    // The video takes off 6 hours, more than the 3 that remain, so one view is enough to end the
    // wait.
    Press(spot, "InflateButton");
    m_Ads.Rewarded->Complete();
    Frames(1);
    EXPECT_TRUE(spot->GetTimerUI()->IsInflateButtonShown());
}

TEST_F(BubbleSpotTest, BuyingTheNoTimersPackOffersTheButtonAndARestartShowsItAtOnce) {
    Remote();
    BubbleSpot* spot = MakeSpot("EastBubble", 0.0f, {{{{5, 0}}, 4.0f, 120.0f}});
    Load(spot);
    spot->Revive(true);
    PayLevel(spot);
    Frames(1);
    ASSERT_TRUE(spot->IsInflatePending());
    // The purchase ends the running countdown but does not inflate the spot. The player still has
    // to press the button.
    m_Save->BoughtAPack("NoMoreTimeBubble");
    Frames(1);
    EXPECT_FALSE(spot->IsInflatePending());
    EXPECT_TRUE(spot->GetTimerUI()->IsInflateButtonShown());

    Restart();
    spot = MakeSpot("EastBubble", 0.0f, {{{{5, 0}}, 4.0f, 120.0f}});
    Load(spot);
    spot->Revive(true);
    // No frame runs between the revival and these checks, so the paid level and the purchase have
    // to take effect in the revival itself.
    EXPECT_FALSE(spot->IsInflatePending());
    EXPECT_TRUE(spot->GetTimerUI()->IsEnabled());
    EXPECT_TRUE(spot->GetTimerUI()->IsInflateButtonShown());
    Press(spot, "InflateButton");
    EXPECT_TRUE(spot->IsInflated());
}

TEST_F(BubbleSpotTest, AHalfPaidLevelAndARunningTimerSurviveARestart) {
    Remote();
    BubbleSpot* half = MakeSpot("HalfBubble", 0.0f, {{{{10, 5}}, 4.0f, 0.0f}});
    BubbleSpot* timed = MakeSpot("TimedBubble", 20.0f, {{{{5, 0}}, 4.0f, 60.0f}});
    half->Initialize(nullptr);
    timed->Initialize(nullptr);
    half->Revive(true);
    timed->Revive(true);
    Frames(1);
    // The wood is paid in full but 5 gold are still owed, so the level stays open across the
    // restart.
    Give(half->GetNeedCurrency(), m_Wood.get(), 10);
    PayLevel(timed);
    // 45 of the 60 minutes pass before the restart, which leaves the 15 that the rebuilt timer
    // shows.
    Later(45.0);

    Restart();
    half = MakeSpot("HalfBubble", 0.0f, {{{{10, 5}}, 4.0f, 0.0f}});
    timed = MakeSpot("TimedBubble", 20.0f, {{{{5, 0}}, 4.0f, 60.0f}});
    half->Initialize(nullptr);
    timed->Initialize(nullptr);
    half->Revive(true);
    timed->Revive(true);
    Frames(1);
    EXPECT_EQ(half->GetNeedCurrency()->m_Needs[0].GetGivenCount(), 10);
    EXPECT_FALSE(half->IsInflated());
    ASSERT_TRUE(timed->IsInflatePending());  // the countdown went on while the game was closed
    EXPECT_EQ(timed->GetTimerUI()->TimerText(), "00:15:00");

    // The gold alone finishes the level, which proves that the 10 wood given before the restart
    // still count.
    Give(half->GetNeedCurrency(), m_Gold.get(), 5);
    EXPECT_TRUE(half->IsInflated());
    // 45 + 15 reaches exactly 60 minutes, so a timer with nothing left already counts as over.
    Later(15.0);
    Frames(1);
    Press(timed, "InflateButton");
    EXPECT_TRUE(timed->IsInflated());
}

TEST_F(BubbleSpotTest, ALevelPaidInAnEarlierRunCompletesOnceTheSpotHasStarted) {
    Remote();
    BubbleSpot* spot = MakeSpot("EastBubble", 0.0f, {{{{5, 0}}, 4.0f, 0.0f}, {{{5, 0}}, 6.0f, 0.0f}});
    // No frame runs in this first run, so the start handler gets no chance to count the level.
    spot->Initialize(nullptr);
    spot->Revive(true);
    // The resources were given, the game closed before the level was counted.
    NeedOf(spot, 0)->m_Needs[0].SetGivenCount(5);
    // The given amount outlives the restart but the step was not advanced, so the spot comes back
    // at step 0 with its first level fully paid.
    Restart();
    spot = MakeSpot("EastBubble", 0.0f, {{{{5, 0}}, 4.0f, 0.0f}, {{{5, 0}}, 6.0f, 0.0f}});
    spot->Initialize(nullptr);
    spot->Revive(true);
    EXPECT_FALSE(spot->IsInflated());  // not before the start handler
    // This frame runs the start handler, which finds the need complete and counts the level
    // without a new gift.
    Frames(1);
    EXPECT_TRUE(spot->IsInflated());
    EXPECT_EQ(spot->GetStep(), 1);
}

TEST_F(BubbleSpotTest, ARestoredSpotKeepsItsLevelsModelAndCircleWhereItGrew) {
    Remote();
    BubbleSpot* spot = MakeSpot("EastBubble", 3.0f, {{{{5, 0}}, 4.0f, 0.0f}, {{{5, 0}}, 7.0f, 0.0f}, {{{5, 0}}, 9.0f, 0.0f}});
    engine::GameObject* elsewhere = engine::GameObject::Create("Elsewhere", m_Root->GetTransform());
    elsewhere->GetTransform()->SetPosition({30.0f, 0.0f, 0.0f});
    // The second level names a centre at x = 30. The restored circle takes that level's radius of
    // 7 but stays at x = 3, the spot's own position.
    spot->m_Levels[1].m_CenterTr = elsewhere->GetTransform();
    // The state has to be saved before Load, since the spot reads it while it sets up its levels.
    // A 2 means that two levels are done and index 2 is next.
    m_Save->SetObjectState("BubbleSpot", spot->GetGameObject(), 2, false);
    Load(spot);
    EXPECT_TRUE(spot->IsInflated());
    EXPECT_EQ(spot->GetStep(), 2);
    EXPECT_EQ(spot->GetNeedCurrency(), NeedOf(spot, 2));
    EXPECT_TRUE(NeedOf(spot, 2)->IsEnabled());
    EXPECT_TRUE(spot->m_TouchedModel->ActiveSelf());
    ASSERT_NE(spot->GetCircle(), nullptr);
    EXPECT_FLOAT_EQ(spot->GetCircle()->m_Radius, 7.0f);
    EXPECT_FLOAT_EQ(spot->GetCircle()->m_Position.x, 3.0f);
    // Restored steps count towards the level's progress: 2 done out of the 3 levels this spot has.
    EXPECT_EQ(m_Level->m_StepCount, 2);
    EXPECT_EQ(m_Level->m_TotalStepCount, 3);

    // A saved step beyond the levels is clamped to "all done".
    BubbleSpot* over = MakeSpot("OverBubble", 40.0f, {{{{5, 0}}, 4.0f, 0.0f}});
    m_Save->SetObjectState("BubbleSpot", over->GetGameObject(), 7, false);
    over->Initialize(nullptr);
    // The saved 7 is cut to 1, the number of levels, so no need is looked up beyond the list.
    EXPECT_EQ(over->GetStep(), 1);
    EXPECT_EQ(over->GetNeedCurrency(), nullptr);
}

TEST_F(BubbleSpotTest, ASpotInflatedAtStartCountsItsFirstLevelOnAFreshPlanet) {
    Remote();
    BubbleSpot* spot = MakeSpot("CenterBubble", 0.0f, {{{{5, 0}}, 6.0f, 0.0f}, {{{5, 0}}, 9.0f, 0.0f}}, true);
    Revivable* crate = AddElement("Crate", 4.0f, 0.0f);
    Load(spot);
    // The first level counts as done without a payment, and the result is saved like a paid one.
    EXPECT_EQ(spot->GetStep(), 1);
    EXPECT_EQ(SavedState("BubbleSpot", "CenterBubble"), 1);
    EXPECT_TRUE(NeedOf(spot, 1)->IsEnabled());
    // The crate is 4 away, within the radius of 6. Load runs a single frame, so this circle has
    // its reach at once instead of waiting and growing.
    EXPECT_TRUE(crate->IsRevived());
    // A level that was not paid for sends no checkpoint.
    EXPECT_TRUE(Checkpoints().empty());
}

TEST_F(BubbleSpotTest, ARemotePayloadTunesTimersAndCostsAndFallsBackOnWhatItLacks) {
    Remote();
    // Tier numbers are level indexes. The spot below has two levels, so tiers 2 and -1 match none
    // of them, and tier 1 names a resource that is not known.
    const char* payload = R"({"bubbles":[
        {"name":"eastbubble","tiers":[{"tierNumber":0,"timer":5,"resources":[{"type":"GOLD","amount":20}]}]},
        {"name":"EastBubble","tiers":[{"tierNumber":1,"timer":40,"resources":[{"type":"Crystal","amount":9}]},
                                      {"tierNumber":2,"timer":99,"resources":[{"type":"Wood","amount":1}]},
                                      {"tierNumber":-1,"timer":99,"resources":[{"type":"Wood","amount":1}]}]},
        {"name":"EastBubble","tiers":[{"tierNumber":0,"timer":7,"resources":[{"type":"Gold","amount":25},{"type":"wood","amount":15}]}]}
    ]})";
    BubblesRemoteConfig config = Utils::Utilities::DeserializeOrNew<BubblesRemoteConfig>(payload, "test");
    BubbleSpot* spot = MakeSpot("EastBubble", 0.0f, {{{{10, 0}}, 4.0f, 1.0f}, {{{10, 0}}, 6.0f, 2.0f}});
    spot->Initialize(&config);
    // The later entry wins for tier 0; unknown types keep the designer needs but the timer applies.
    ASSERT_EQ(NeedOf(spot, 0)->m_Needs.size(), 2u);
    // The needs follow the payload's order, gold before wood, and replace the single need of 10
    // wood that the spot was built with.
    EXPECT_EQ(NeedOf(spot, 0)->m_Needs[0].m_Data.Get(), m_Gold.get());
    EXPECT_EQ(NeedOf(spot, 0)->m_Needs[0].m_Count, 25);
    EXPECT_EQ(NeedOf(spot, 0)->m_Needs[1].m_Data.Get(), m_Wood.get());
    EXPECT_FLOAT_EQ(spot->m_Levels[0].m_ExpendTimerInMinutes, 7.0f);
    ASSERT_EQ(NeedOf(spot, 1)->m_Needs.size(), 1u);
    // The 10 wood from the set-up remain because Crystal could not be resolved, while the timer
    // still changes from 2 to 40.
    EXPECT_EQ(NeedOf(spot, 1)->m_Needs[0].m_Count, 10);
    EXPECT_FLOAT_EQ(spot->m_Levels[1].m_ExpendTimerInMinutes, 40.0f);
    // Initialising the spot also lists it with the bonus object, exactly once.
    EXPECT_EQ(m_Bonus->BubbleSpots().size(), 1u);

    // Without a bubble list, and from a payload that does not parse, the designer values stay.
    for (const char* text : {"{}", "{\"bubbles\": [ {\"name\": 3"}) {
        SCOPED_TRACE(text);
        // The second text breaks off in the middle of an entry. The call then yields a config with
        // nothing to apply, so the spot can be initialised as usual.
        BubblesRemoteConfig other = Utils::Utilities::DeserializeOrNew<BubblesRemoteConfig>(text, "test");
        // The name is the one tuned above, so the designer values remain because of the payload
        // and not because the key differs.
        BubbleSpot* plain = MakeSpot("EastBubble", 10.0f, {{{{10, 0}}, 4.0f, 1.0f}});
        plain->Initialize(&other);
        ASSERT_EQ(NeedOf(plain, 0)->m_Needs.size(), 1u);
        EXPECT_EQ(NeedOf(plain, 0)->m_Needs[0].m_Count, 10);
        EXPECT_FLOAT_EQ(plain->m_Levels[0].m_ExpendTimerInMinutes, 1.0f);
    }
}

TEST(UnlockTimerText, ShowsWholeHoursMinutesAndSeconds) {
    struct Case {
        double minutes;
        const char* text;
    };
    // Negative times show as zero, and hours are not folded into days: 25 hours give 25:00:00, and
    // 150 hours simply use three digits. 59.99 minutes are 59 minutes and 59.4 seconds, shown as
    // 00:59:59.
    const Case cases[] = {{0.0, "00:00:00"},     {-5.0, "00:00:00"},     {0.5, "00:00:30"},   {59.99, "00:59:59"},
                          {61.0, "01:01:00"},    {25 * 60.0, "25:00:00"}, {48 * 60.0 + 2, "48:02:00"},
                          {150 * 60.0, "150:00:00"}};
    for (const Case& c : cases)
        EXPECT_EQ(UnlockTimer::Format(TimeSpan::FromMinutes(c.minutes)), c.text) << c.minutes << " minutes";
}

TEST_F(BubbleSpotTest, ABubbleBoundBridgeBuildsAtItsInflateLevelAndStandsBuiltWhenLoadedPastIt) {
    Remote();
    engine::GameObject* center = engine::GameObject::Create("Center", m_Root->GetTransform());
    center->AddComponent<Circle>()->Init(false, false);
    center->GetComponent<Circle>()->Refresh(4.0f);
    // Both runs build the spot and the bridge through this one function, so the names and settings
    // match after the restart.
    const auto make = [this] {
        BubbleSpot* spot = MakeSpot("EastBubble", 2.0f, {{{{10, 0}}, 6.0f, 0.0f}, {{{10, 0}}, 9.0f, 0.0f}});
        engine::AwakeBatch batch;
        engine::GameObject* go = engine::GameObject::Create("NorthBridge", m_Root->GetTransform());
        auto* bridge = go->AddComponent<Revivable_NewBridge>();
        bridge->m_Blocker = go->AddComponent<engine::NavMeshObstacle>();
        bridge->m_UnlockedByBubble = true;
        bridge->m_Bubble = spot;
        bridge->m_BubbleStepIndex = 1;  // the second level
        return std::pair{spot, bridge};
    };
    auto [spot, bridge] = make();
    Load(spot);
    bridge->Revive(true);  // a bubble-bound bridge does not build at its revival
    EXPECT_FALSE(bridge->IsBuilt());
    // This finishes index 0 only. The bridge waits for index 1, so it has to stay unbuilt even
    // after further frames.
    PayLevel(spot);
    ASSERT_EQ(spot->GetInflateLevel(), 0);
    Frames(2);
    EXPECT_FALSE(bridge->IsBuilt());
    // The first circle needs 2 seconds to wait and grow, so it is at rest when the second level is
    // paid.
    Seconds(2.5);
    PayLevel(spot);
    ASSERT_EQ(spot->GetInflateLevel(), 1);
    // The bridge counts as built as soon as its level inflates, while the obstacle keeps blocking
    // until the build has finished.
    EXPECT_TRUE(bridge->IsBuilt());
    EXPECT_TRUE(bridge->m_Blocker->Enabled());  // builds over half a second
    Seconds(0.6);
    EXPECT_FALSE(bridge->m_Blocker->Enabled());

    Restart();
    center = engine::GameObject::Create("Center", m_Root->GetTransform());
    center->AddComponent<Circle>()->Init(false, false);
    center->GetComponent<Circle>()->Refresh(4.0f);
    // The structured bindings name the elements of the earlier pair, so std::tie can assign the
    // new spot and bridge to them. The old pointers must not be used after the restart.
    std::tie(spot, bridge) = make();
    Load(spot);
    // The restored step of 2 lies past the bridge's index 1, so loading leaves it built without a
    // payment in this run.
    EXPECT_TRUE(bridge->IsBuilt());
    EXPECT_FALSE(bridge->m_Blocker->Enabled());  // at once, no build animation
}
