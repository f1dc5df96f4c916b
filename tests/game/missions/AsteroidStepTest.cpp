/*
 * Plays an asteroid burst frame by frame and follows the mission step that counts what the player
 * picks up from it. The spot drops an asteroid, replaces it at the impact with a ring of items and
 * signals each pick; the step turns those picks into panel text, an ending and a reward. Tests
 * predict angles by replaying the random generator from the same state, so they depend on the
 * order in which the spot draws its numbers. Their frame counts rest on a fall of 1 second and a
 * scatter of half a second, which are 60 and 30 frames. The last test leaves the asteroid and
 * feeds several kinds of step a missing element.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/ContentLog.h"
#include "engine/GameObject.h"
#include "engine/Mathf.h"
#include "engine/ObjectRegistry.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "engine/UI/Text.h"
#include "game/missions/MissionFixture.h"
#include "gameplay/missions/GoalArrow.h"
#include "gameplay/missions/GoalCurrencySpot.h"
#include "gameplay/missions/GoalReward.h"
#include "gameplay/missions/GoalStep_AssignWorker.h"
#include "gameplay/missions/GoalStep_CollectFromAsteroid.h"
#include "gameplay/missions/GoalStep_RepairSpaceShipStep.h"
#include "gameplay/missions/GoalStep_UseTeleporter.h"
#include "gameplay/player/Currency.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/PlayerStack.h"
#include "gameplay/world/BubbleSpot.h"
#include "gameplay/world/Revivable_NewSpaceship.h"
#include "ui/Views/DeskView.h"
#include "ui/Views/ProgressionView.h"

namespace {

using engine::Vector3;
using outpost::missiontest::MissionTest;
using outpost::missiontest::TestStep;

// The heading of a point around the spot, in degrees from the forward axis, in [0, 360).
float HeadingOf(Vector3 _From, Vector3 _To) {
    // With x before z the angle grows from +z towards +x: a point straight along +x gives 90, and
    // one along -x gives -90, which becomes 270.
    const float degrees = std::atan2(_To.x - _From.x, _To.z - _From.z) * engine::Mathf::Rad2Deg;
    return degrees < 0.0f ? degrees + 360.0f : degrees;
}

// Shortest way round between two angles, so 359 and 1 are 2 apart and not 358. The fmod lets
// callers pass angles past a full turn: 10 against 650 is 640, then 280, then 80.
float AngleGap(float _A, float _B) {
    float gap = std::fmod(std::fabs(_A - _B), 360.0f);
    return gap > 180.0f ? 360.0f - gap : gap;
}

// The asteroid spot at (10, 0, 0) scattering six stone items 2 to 3 units away, and the
// asteroid step that follows it, over the mission panel and sequencer (the step, then a
// plain last step), an astronaut with a 20-place bag and a bubble not yet inflated.
class AsteroidStepTest : public MissionTest {
protected:
    void SetUp() override {
        MissionTest::SetUp();
        Tunables({{"PULSING_VFX_MISSIONS_UI", false}, {"REWARD_MISSION_COMPLETED", true}, {"CLAIM_REWARD_ON_OFF", false},
                  {"ENABLE_OLD_BAG_SYSTEM", false}});
        // A fixed seed makes each run draw the same headings and distances.
        engine::Random::InitState(41);
        m_Stone = engine::Resources::Load<CurrencyData>("Currencies/Stone");
        m_Gold = engine::Resources::Load<CurrencyData>("Currencies/Gold");
        CurrencyData* money = engine::Resources::Load<CurrencyData>("Currencies/Money");
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // null resource.
        ASSERT_TRUE(m_Stone && m_Gold && money && m_Stone->m_Prefab);
        engine::GameObject* hud = engine::GameObject::Create("ProgressionView");
        m_SellHint = engine::GameObject::Create("SellHint", hud->GetTransform());
        hud->AddComponent<ProgressionView>()->m_RightTutoSell = m_SellHint;
        // The hint starts hidden, so a test that finds it active knows the step turned it on.
        m_SellHint->SetActive(false);
        {
            engine::AwakeBatch batch;
            MakeScene(money);
        }
        // The bag is loaded last, after the batch has closed and the level has been set on it.
        m_Stack->m_CurrentLevel = m_Level;
        m_Stack->LoadStack();
    }
    void MakeScene(CurrencyData* _Money) {
        engine::GameObject* root = engine::GameObject::Create("Planet");
        m_Level = root->AddComponent<Level>();
        m_Level->m_LevelCurrencies = {m_Stone, m_Gold};
        m_Player = engine::GameObject::Create("Astronaut")->AddComponent<Player>();
        m_Stack = engine::GameObject::Create("Stack", m_Player->GetTransform())->AddComponent<PlayerStack>();
        m_Stack->m_MoneyData = _Money;
        m_Stack->m_MaxCapacity = 20;
        m_Player->m_Stack = m_Stack;
        m_Player->m_MoneyData = _Money;
        engine::GameObject* spotGo = engine::GameObject::Create("AsteroidSpot", root->GetTransform());
        spotGo->GetTransform()->SetPosition(m_At);
        m_Spot = spotGo->AddComponent<GoalCurrencySpot>();
        m_Spot->m_AsteroidPrefab = engine::Resources::Load<engine::Template>("Templates/World/Asteroid");
        m_Spot->m_CurrencyData = m_Stone;
        // Six items make the ring's spacing 360 / 6 = 60 degrees, which the landing test relies
        // on; the other tests count down from six.
        m_Spot->m_Count = 6;
        m_Spot->m_RadiusRange = {2.0f, 3.0f};
        m_Spot->m_AsteroidDuration = 1.0f;
        m_Spot->m_CurrencyDuration = 0.5f;
        m_Spot->m_CurrencyHeight = 2.0f;
        // The curve ends at 0, in keeping with items that land at ground height.
        m_Spot->m_CurrencyHeightCurve = engine::AnimationCurve::EaseInOut(0.0f, 1.0f, 1.0f, 0.0f);
        m_Bubble = engine::GameObject::Create("NorthBubble", root->GetTransform())->AddComponent<BubbleSpot>();
    }
    void TearDown() override {
        // The callbacks write into this fixture, so they are let go before the base class takes
        // the scene down.
        m_Subs.clear();
        MissionTest::TearDown();
    }

    // Builds the step and its successor but starts neither: a test calls CheckGoals on the level
    // when its scene is ready. It replaces the level's whole list of steps, so a test should call
    // it once.
    GoalStep_CollectFromAsteroid* MakeStep(int32_t _Amount) {
        engine::GameObject* root = m_Level->GetGameObject();
        auto* step = engine::GameObject::Create("AsteroidMission", root->GetTransform())->AddComponent<GoalStep_CollectFromAsteroid>();
        // The placeholders are filled in order with the amount picked, the amount wanted and the
        // item's sprite, as in "Collect 2/4" followed by the stone sprite.
        step->m_LocaKey = "Collect %v/%v %i";
        step->m_SellLocaKey = "Sell first %v/%v %i";
        step->m_GoalArrowPrefab = engine::Resources::Load<engine::Template>("Templates/Missions/GoalArrow");
        step->m_CurrencyData = m_Stone;
        step->m_AsteroidSpot = m_Spot;
        step->m_BubbleSpot = m_Bubble;
        step->m_Amount = _Amount;
        auto* reward = step->GetGameObject()->AddComponent<GoalReward_Resources>();
        reward->m_ResourceReward = m_Gold;
        reward->m_Amount = 5;
        step->m_Reward = reward;
        auto* last = engine::GameObject::Create("Last", root->GetTransform())->AddComponent<TestStep>();
        // The plain step after it gives the level somewhere to go, which shows that the ending
        // really moved the mission on.
        m_Level->m_GoalSteps = {engine::Ref<GoalStep>(step), engine::Ref<GoalStep>(last)};
        m_Subs.push_back(step->onStepEnded.Subscribe([this](GoalStep*) { ++m_Ended; }));
        m_Subs.push_back(step->onStepTransition.Subscribe([this](GoalStep*, bool _On) { m_Transitions.push_back(_On); }));
        return step;
    }
    // Items of the spot not picked yet.
    std::vector<Currency*> Lying() const {
        std::vector<Currency*> items;
        // The spot keeps references and not raw pointers, so an item that has been destroyed comes
        // back as null and is passed over. The list is built anew on each call, which is why
        // Lying()[0] gives another item after each pick.
        for (const engine::Ref<Currency>& ref : m_Spot->m_Currencies)
            if (Currency* item = ref.Get(); item && !item->IsCollected()) items.push_back(item);
        return items;
    }
    void Pick(Currency* _Item) { m_Stack->CollectCurrency(_Item, true); }
    std::string Text() const { return m_Panel->m_GoalText->GetText(); }
    // The fall and the scatter played to their end.
    void Land() { Frames(60 + 30 + 5); }

    const Vector3 m_At{10.0f, 0.0f, 0.0f};
    CurrencyData* m_Stone = nullptr;
    CurrencyData* m_Gold = nullptr;
    engine::GameObject* m_SellHint = nullptr;
    Player* m_Player = nullptr;
    PlayerStack* m_Stack = nullptr;
    GoalCurrencySpot* m_Spot = nullptr;
    BubbleSpot* m_Bubble = nullptr;
    int m_Ended = 0;
    // One entry per transition signal in order of arrival; true marks the way to the spot.
    std::vector<bool> m_Transitions;
    std::vector<engine::Subscription> m_Subs;
};

TEST_F(AsteroidStepTest, TheAsteroidFallsOntoTheSpotFromHighUpAndToOneSideThenBurstsIntoItsRing) {
    engine::RandomGenerator replay;
    // The state has to be copied before GenerateCurrency draws from the shared generator. From the
    // same state the first Range call gives the same heading the spot is about to use.
    replay.SetState(engine::Random::GetState());
    const float yaw = replay.Range(0.0f, 360.0f);
    m_Spot->GenerateCurrency();
    engine::GameObject* asteroid = m_Spot->GetAsteroid();
    ASSERT_NE(asteroid, nullptr);
    // The raw pointer can't be tested once the asteroid is gone, while this reference turns false.
    const engine::Ref<engine::GameObject> asteroidRef(asteroid);
    EXPECT_EQ(asteroid->GetTransform()->Parent(), m_Spot->GetTransform());
    // On the line from 20 up and 5 out along the drawn heading, down to the spot.
    std::vector<float> heights;
    for (int i = 0; i < 30; ++i) {
        const Vector3 p = asteroid->GetTransform()->Position();
        const Vector3 side{p.x - m_At.x, 0.0f, p.z - m_At.z};
        // Guards the division below, and stops the test if the asteroid reaches the ground within
        // the first 30 frames.
        ASSERT_GT(p.y, 0.0f);
        // On a straight line to the spot the ratio of distance out to height stays at 0.25: 10 up
        // goes with 2.5 out.
        EXPECT_NEAR(side.Magnitude() / p.y, 5.0f / 20.0f, 1e-3f);
        EXPECT_LT(AngleGap(HeadingOf(m_At, p), yaw), 0.05f);
        // Turned along its fall.
        const Vector3 facing = asteroid->GetTransform()->Rotation() * Vector3::Forward();
        // The dot product of two unit vectors is 1 only when they point the same way, so the
        // asteroid faces the spot.
        EXPECT_NEAR(Vector3::Dot(facing, (m_At - p).Normalized()), 1.0f, 1e-3f);
        heights.push_back(p.y);
        Frames(1);
    }
    for (size_t i = 1; i < heights.size(); ++i) EXPECT_LT(heights[i], heights[i - 1]);
    EXPECT_TRUE(Lying().empty());
    // With the 30 frames above this makes 62, just past the 60 of the fall.
    Frames(32);
    EXPECT_EQ(m_Spot->GetAsteroid(), nullptr);
    EXPECT_FALSE(static_cast<bool>(asteroidRef));  // destroyed at the impact
    EXPECT_EQ(Lying().size(), 6u);
}

TEST_F(AsteroidStepTest, SixItemsLandEvenlyAroundTheSpotFromTheDrawnStartAngle) {
    engine::RandomGenerator replay;
    replay.SetState(engine::Random::GetState());
    replay.Range(0.0f, 360.0f);  // the fall's heading
    // The spot draws the fall's heading first and the ring's start angle second, so one draw has
    // to be thrown away above; without that, a0 would be the heading.
    const float a0 = replay.Range(0.0f, 360.0f);
    m_Spot->GenerateCurrency();
    Frames(63);  // the impact
    // The items are taken while in flight, so the same ones can be compared with their landing
    // points later.
    std::vector<Currency*> items = Lying();
    ASSERT_EQ(items.size(), 6u);
    // In flight they rise above the ground on their way out.
    Frames(10);
    for (Currency* item : items) EXPECT_GT(item->GetTransform()->Position().y, 0.1f);
    // 63 + 10 + 30 makes 103 frames, beyond the 90 that the fall and the scatter take together.
    Frames(30);
    EXPECT_FALSE(m_Spot->IsRunning());
    const std::vector<Vector3>& landings = m_Spot->GetLandingPoints();
    ASSERT_EQ(landings.size(), 6u);
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        const Vector3 p = items[i]->GetTransform()->Position();
        // Exact equality holds because the final position is the landing point itself and not the
        // last value of an interpolation.
        EXPECT_EQ(p, landings[i]);  // put exactly on its point
        EXPECT_NEAR(p.y, 0.0f, 1e-5f);
        const float distance = Vector3::Distance(p, m_At);
        EXPECT_GE(distance, 2.0f - 1e-4f);
        EXPECT_LE(distance, 3.0f + 1e-4f);
        // Item i sits i times 60 degrees on from the start angle, so the items and the landing
        // points must be in the same order. The last one is at a0 + 300, often past 360, which
        // AngleGap folds back.
        EXPECT_LT(AngleGap(HeadingOf(m_At, p), a0 + 60.0f * static_cast<float>(i)), 0.05f);
    }
}

TEST_F(AsteroidStepTest, ItemsPickedInFlightCountAndTheAmountthEndsTheStepWithMoreOnTheGround) {
    // Four wanted out of six, so two are left over when the step ends.
    GoalStep_CollectFromAsteroid* step = MakeStep(4);
    m_Level->CheckGoals();
    EXPECT_EQ(Text(), "Collect 0/4 <sprite name=\"Stone\">");
    ASSERT_NE(step->m_GoalArrow.Get(), nullptr);
    EXPECT_EQ(step->m_GoalArrow->GetTransform()->Position(), m_At);
    // The pan to the spot (no camera here: over at once, there and back).
    ASSERT_FALSE(m_Transitions.empty());
    EXPECT_TRUE(m_Transitions.front());
    Frames(63);  // the impact: every item still flying
    std::vector<Currency*> flying = Lying();
    ASSERT_EQ(flying.size(), 6u);
    Pick(flying[0]);
    Pick(flying[1]);
    // No frame runs between the picks and these checks: the count and the text follow within the
    // pick itself.
    EXPECT_EQ(step->m_AmountPicked, 2);
    EXPECT_EQ(Text(), "Collect 2/4 <sprite name=\"Stone\">");
    Land();
    ASSERT_EQ(Lying().size(), 4u);
    Pick(Lying()[0]);
    EXPECT_EQ(m_Ended, 0);
    // Read before the last pick, so the reward shows up as a difference.
    const int32_t goldBefore = m_Stack->GetCurrencyCount(m_Gold);
    Pick(Lying()[0]);
    EXPECT_EQ(m_Ended, 1);
    EXPECT_TRUE(m_Save->IsGoalReached("AsteroidMission"));
    EXPECT_EQ(Current(), "Last");
    EXPECT_EQ(step->m_GoalArrow.Get(), nullptr);
    // Two more still lie there and may still be picked, without ending anything again.
    ASSERT_EQ(Lying().size(), 2u);
    Pick(Lying()[0]);
    Frames(120);  // the reward flies in
    EXPECT_EQ(m_Ended, 1);
    EXPECT_EQ(m_Stack->GetCurrencyCount(m_Gold), goldBefore + 5);
    // The four that counted and the one picked afterwards; reaching the amount takes nothing out
    // of the bag.
    EXPECT_EQ(m_Stack->GetCurrencyCount(m_Stone), 5);
}

TEST_F(AsteroidStepTest, WithTheDeskOpenTheAsteroidAndThePanWaitButTheArrowIsThereAtOnce) {
    engine::GameObject* deskGo = engine::GameObject::Create("DeskView");
    DeskView* desk = deskGo->AddComponent<DeskView>();
    // The desk is opened before the step begins, since the step has to find it open when it
    // starts.
    desk->Show();
    ASSERT_TRUE(desk->IsVisible());
    GoalStep_CollectFromAsteroid* step = MakeStep(4);
    m_Level->CheckGoals();
    EXPECT_TRUE(step->IsStarted());
    EXPECT_NE(step->m_GoalArrow.Get(), nullptr);
    // Longer than the 90 frames of a whole burst, so one that had started despite the desk would
    // have left its items behind.
    Frames(120);
    EXPECT_TRUE(step->IsWaitingForDesk());
    EXPECT_EQ(m_Spot->GetAsteroid(), nullptr);
    EXPECT_TRUE(m_Spot->m_Currencies.empty());
    EXPECT_TRUE(m_Transitions.empty());
    desk->Hide();
    // The step notices the closed desk on the next frame.
    Frames(1);
    EXPECT_FALSE(step->IsWaitingForDesk());
    EXPECT_NE(m_Spot->GetAsteroid(), nullptr);
    ASSERT_FALSE(m_Transitions.empty());
    EXPECT_TRUE(m_Transitions.front());
}

TEST_F(AsteroidStepTest, ABagTooFullForWhatIsMissingAsksToSellFirst) {
    m_Stack->GiveCurrency(m_Gold, 18);  // 2 places left for 4 items
    MakeStep(4);
    m_Level->CheckGoals();
    EXPECT_EQ(Text(), "Sell first 0/4 <sprite name=\"Stone\">");
    EXPECT_TRUE(m_SellHint->ActiveSelf());
    // Eight gold remain and 12 places are free, enough for the four stones. The text and the hint
    // change with the bag, without a frame in between.
    m_Stack->SpendCurrency(m_Gold, 10);
    EXPECT_EQ(Text(), "Collect 0/4 <sprite name=\"Stone\">");
    EXPECT_FALSE(m_SellHint->ActiveSelf());
}

TEST_F(AsteroidStepTest, ZeroDurationsAreAContentErrorLoggedOnceAndTheItemsLandAtOnce) {
    m_Spot->m_AsteroidDuration = 0.0f;
    m_Spot->m_CurrencyDuration = 0.0f;
    // Errors logged while the scene was built must not count.
    engine::ContentLog::ResetErrorCount();
    m_Spot->GenerateCurrency();
    Frames(3);
    EXPECT_FALSE(m_Spot->IsRunning());
    ASSERT_EQ(Lying().size(), 6u);
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(Lying()[i]->GetTransform()->Position(), m_Spot->GetLandingPoints()[i]);
    // A second burst with the same bad durations shows that the error is not logged again: the
    // count is still 1 at the end.
    m_Spot->GenerateCurrency();
    Frames(3);
    EXPECT_EQ(Lying().size(), 6u);
    EXPECT_EQ(engine::ContentLog::ErrorCount(), 1);
}

TEST_F(AsteroidStepTest, ANewBurstRestartsTheCountButEarlierItemsStillCount) {
    std::vector<int32_t> counts;
    // The signal carries the number picked since the latest burst began, and not a total.
    m_Subs.push_back(m_Spot->onCurrencyCollected.Subscribe([&counts](int32_t _N) { counts.push_back(_N); }));
    m_Spot->GenerateCurrency();
    Land();
    // Kept because the second burst takes these items off the spot's list, after which Lying no
    // longer returns them.
    std::vector<Currency*> first = Lying();
    Pick(first[0]);
    m_Spot->GenerateCurrency();
    Land();
    EXPECT_EQ(Lying().size(), 6u);  // the new ring only
    Pick(first[1]);                 // one of the earlier ring, still in the world
    // One pick before the new burst and one after it; a count that carried on would have given 1
    // and 2.
    EXPECT_EQ(counts, (std::vector<int32_t>{1, 1}));
}

// Steps whose element is missing (a broken name in the level) are skipped with a content
// error instead of waiting for ever.
TEST_F(AsteroidStepTest, StepsWithoutTheirElementAreLoggedAndSkipped) {
    engine::GameObject* root = m_Level->GetGameObject();
    auto* ship = engine::GameObject::Create("Ship", root->GetTransform())->AddComponent<Revivable_NewSpaceship>();
    // A single ship step, so 0 is the only valid index and the 3 used in the last case is out of
    // range.
    ship->m_Steps.resize(1);
    struct Case {
        const char* name;
        std::function<GoalStep*(engine::GameObject*)> make;
    };
    // Each entry adds a step that can't find its element. NoSpot leaves the asteroid spot unset;
    // NoShipStep has its ship but asks for a step the ship does not have.
    const std::vector<Case> cases = {
        {"NoSpot",
         [this](engine::GameObject* _Go) {
             auto* s = _Go->AddComponent<GoalStep_CollectFromAsteroid>();
             s->m_BubbleSpot = m_Bubble;
             s->m_Amount = 3;
             return s;
         }},
        {"NoHouse", [](engine::GameObject* _Go) { return _Go->AddComponent<GoalStep_AssignWorker>(); }},
        {"NoTeleporter", [](engine::GameObject* _Go) { return _Go->AddComponent<GoalStep_UseTeleporter>(); }},
        {"NoShip", [](engine::GameObject* _Go) { return _Go->AddComponent<GoalStep_RepairSpaceShipStep>(); }},
        {"NoShipStep",
         [ship](engine::GameObject* _Go) {
             auto* s = _Go->AddComponent<GoalStep_RepairSpaceShipStep>();
             s->m_SpaceShip = ship;
             s->m_StepIndex = 3;
             return s;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for each case, so that one error is expected of each step by itself.
        engine::ContentLog::ResetErrorCount();
        GoalStep* step = c.make(engine::GameObject::Create(c.name, root->GetTransform()));
        int ended = 0, played = 0;
        engine::Subscription e = step->onStepEnded.Subscribe([&ended](GoalStep*) { ++ended; });
        engine::Subscription p = step->onStepNotInstantSkipped.Subscribe([&played](GoalStep*) { ++played; });
        // The step has to end within this call, as no frame is run before the checks.
        step->CheckBegin();
        EXPECT_EQ(ended, 1);
        // Stays at 0 because the step was skipped and not played through.
        EXPECT_EQ(played, 0);
        EXPECT_EQ(engine::ContentLog::ErrorCount(), 1);
    }
}

}  // namespace
