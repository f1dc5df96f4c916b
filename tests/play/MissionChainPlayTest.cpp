#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/ContentLog.h"
#include "engine/GameObject.h"
#include "engine/Input/ScriptedInput.h"
#include "engine/Resources.h"
#include "engine/UI/Text.h"
#include "engine/rendering/Screen.h"
#include "flow/GameManager.h"
#include "framework/Save/SaveManager.h"
#include "gameplay/missions/GoalStep.h"
#include "gameplay/missions/Level.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/NeedCurrency.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/PlayerStack.h"
#include "gameplay/world/BubbleSpot.h"
#include "gameplay/world/Revivable.h"
#include "gameplay/world/Revivable_Repairable.h"
#include "sdk/foundation/Orbix/Analytics.h"
#include "sdk/foundation/Orbix/Internal/Analytics/AnalyticsCore.h"
#include "support/game/GameSceneFixture.h"
#include "ui/CurrencyLine.h"
#include "ui/GoalView.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// Planet 1's missions played through the real joystick and the real need spots: unlock the
// north bubble, then the close east one, clear the east barricade, unlock the south bubble,
// then gather wood for the far north one.
class MissionChainPlayTest : public outpost::gametest::GameSceneTest {
protected:
    static constexpr Vector2 c_Ring{540.0f, 400.0f};

    void SetUp() override {
        GameSceneTest::SetUp();
        m_Finger = PhoneTouches();
        RemoteReady();
        StartPlanet();
    }
    void TearDown() override {
        m_Completed.Unsubscribe();
        GameSceneTest::TearDown();
    }
    void StartPlanet() {
        LoadGameScene();
        Save()->SetTutoDone(true);  // a save from before the tutorial: it keeps its missions
        ASSERT_TRUE(RunUntilPhase(GamePhase::GAME));
        RunFrames(2);
        m_Player = SingletonMB<Player>::Instance();
        m_Stack = m_Player->m_Stack.Get();
        m_Level = SingletonMB<Level>::Instance();
        m_Panel = SingletonMB<GoalView>::Instance();
        ASSERT_TRUE(m_Player && m_Stack && m_Level && m_Panel);
        m_Completed = m_Level->OnMissionCompleted.Subscribe([this](GoalStep* _Step) {
            const std::string name = _Step->GetGameObject()->Name();
            // The flag is saved before the level tells the world.
            m_Flags.push_back(Save()->IsGoalReached(name) ? "Goal_" + name : "unsaved " + name);
        });
    }
    static CurrencyData* Resource(const std::string& _Name) {
        return engine::Resources::Load<CurrencyData>("Currencies/" + _Name);
    }
    Vector3 Position() const { return m_Player->GetTransform()->Position(); }
    std::string CurrentStep() const {
        GoalStep* step = m_Level->GetCurrentGoal();
        return step ? step->GetGameObject()->Name() : "<none>";
    }
    std::string PanelText() const { return m_Panel->m_GoalText ? m_Panel->m_GoalText->GetText() : "<no text>"; }
    std::string MissionNumber() const { return m_Panel->m_MissionLvl ? m_Panel->m_MissionLvl->GetText() : "<no text>"; }
    // The panel's resource line of that resource, "<none>" without one or when it is hidden.
    std::string NeedLine(const std::string& _SaveKey) const {
        auto it = m_Panel->CurrencyLines().find(_SaveKey);
        if (it == m_Panel->CurrencyLines().end() || !it->second || !it->second->GetGameObject()->ActiveInHierarchy())
            return "<none>";
        return it->second->m_CountText->GetText();
    }
    // Waits, without input, for the astronaut to be free (a mission's camera pan holds it).
    void WaitUntilFree() {
        for (int i = 0; i < 60 * 20 && m_Player->IsBlocked(); ++i) RunFrames(1);
        ASSERT_FALSE(m_Player->IsBlocked());
    }
    // Walks straight to a ground point with the joystick held fully in its direction.
    void WalkTo(Vector3 _Target) {
        WaitUntilFree();
        Vector3 delta = _Target - Position();
        delta.y = 0.0f;
        const float distance = delta.Magnitude();
        if (distance < 0.05f) return;
        const Vector2 direction(delta.x / distance, delta.z / distance);
        m_Finger->TouchDown(c_Ring).DragTo(c_Ring + direction * 200.0f, 2);
        RunFrames(3);
        const int32_t frames = static_cast<int32_t>(distance / 4.0f * 60.0f);
        m_Finger->Wait(frames);
        RunFrames(frames);
        m_Finger->TouchUp();
        RunFrames(2);
    }
    // Runs frames until that step is the current one (the one before validated and rewarded).
    bool RunUntilStep(const std::string& _Name, int32_t _MaxFrames = 60 * 20) {
        for (int i = 0; i < _MaxFrames && CurrentStep() != _Name; ++i) RunFrames(1);
        return CurrentStep() == _Name;
    }
    bool RunUntilReached(const std::string& _Name, int32_t _MaxFrames = 60 * 20) {
        for (int i = 0; i < _MaxFrames && !Save()->IsGoalReached(_Name); ++i) RunFrames(1);
        return Save()->IsGoalReached(_Name);
    }
    // What the need still asks of its first resource, as the panel writes it.
    static std::string Remaining(NeedCurrency* _Need) {
        return _Need ? std::to_string(_Need->m_Needs[0].GetRemCount()) : "<no need>";
    }
    static int32_t RemainingCount(NeedCurrency* _Need) { return _Need ? _Need->m_Needs[0].GetRemCount() : 0; }
    // Carried amount of a resource brought to `_Amount`.
    void CarryAtLeast(const std::string& _Name, int32_t _Amount) {
        CurrencyData* data = Resource(_Name);
        const int32_t missing = _Amount - m_Stack->GetCurrencyCount(data);
        if (missing > 0) m_Stack->GiveCurrency(data, missing);
    }
    // The progression events of the analytics, in order: "start n" and "end".
    static std::vector<std::string> Progression() {
        std::vector<std::string> events;
        for (const auto& e : RavuvEvora::Orbix::Analytics::Core()->Events()) {
            if (e.Name == "level_started")
                events.push_back("start " + std::to_string(e.Data["level_id"].get<int32_t>()));
            else if (e.Name == "level_completed")
                events.push_back("end");
        }
        return events;
    }
    using Texts = std::vector<std::string>;

    std::shared_ptr<engine::ScriptedInput> m_Finger;
    Level* m_Level = nullptr;
    GoalView* m_Panel = nullptr;
    std::vector<std::string> m_Flags;
    engine::Subscription m_Completed;
};

TEST_F(MissionChainPlayTest, PlanetOnesMissionsRunInOrderThroughThePaymentsWithTheirPanelAndRewards) {
    EXPECT_EQ(engine::ContentLog::ErrorCount(), 0);
    BubbleSpot* north = engine::GameObject::Find("Bubble_North")->GetComponent<BubbleSpot>();
    BubbleSpot* east = engine::GameObject::Find("EastCloseBubble")->GetComponent<BubbleSpot>();
    BubbleSpot* south = engine::GameObject::Find("SouthCloseBubble")->GetComponent<BubbleSpot>();
    auto* barrage = engine::GameObject::Find("EastBarrage")->GetComponent<Revivable_Repairable>();
    ASSERT_TRUE(north && east && south && barrage);

    // Mission 1 begins at the entry into GAME: the north bubble and its wood.
    EXPECT_EQ(CurrentStep(), "Mission1_InflateNorth");
    EXPECT_EQ(SingletonMB<GameManager>::Instance()->GetCurrentGoal(), m_Level->GetCurrentGoal());
    EXPECT_TRUE(m_Panel->IsVisible());
    EXPECT_EQ(MissionNumber(), "Mission 2");  // the tutorial steps come first
    EXPECT_EQ(PanelText(), "Unlock the oxygen bubble");
    NeedCurrency* need = north->GetNeedCurrency();
    ASSERT_NE(need, nullptr);
    EXPECT_EQ(NeedLine("Wood"), Remaining(need));
    EXPECT_EQ(Progression(), Texts{"start 1"});
    EXPECT_TRUE(Save()->IsTutoDone());  // the first step that is no tutorial step ends the tutorial
    EXPECT_FALSE(m_Player->IsBlocked());  // this one skips its camera pan

    CarryAtLeast("Wood", RemainingCount(need));
    WalkTo({0.0f, 0.0f, 7.0f});
    ASSERT_TRUE(RunUntilReached("Mission1_InflateNorth"));
    EXPECT_TRUE(north->IsInflated());

    // Mission 2: the close east bubble, with the camera pan to it and back.
    ASSERT_TRUE(RunUntilStep("Mission2_InflateEast"));
    EXPECT_EQ(MissionNumber(), "Mission 9");
    EXPECT_EQ(PanelText(), "Unlock the oxygen bubble");
    need = east->GetNeedCurrency();
    EXPECT_EQ(NeedLine("Wood"), Remaining(need));
    EXPECT_TRUE(m_Player->IsBlocked());  // the pan holds the astronaut
    const int32_t price = RemainingCount(need);
    CarryAtLeast("Wood", price);
    const int32_t woodBefore = m_Stack->GetCurrencyCount(Resource("Wood"));
    WalkTo({7.0f, 0.0f, 1.5f});
    ASSERT_TRUE(RunUntilReached("Mission2_InflateEast"));
    EXPECT_TRUE(east->IsInflated());
    RunFrames(60);
    EXPECT_EQ(m_Stack->GetCurrencyCount(Resource("Wood")), woodBefore - price + 10);  // paid, then rewarded 10

    // Mission 3: the barricade, outside the living area until the east bubble's circle has
    // grown over it: its resource lines wait for that.
    ASSERT_TRUE(RunUntilStep("Mission3_RepairBarrage"));
    EXPECT_EQ(MissionNumber(), "Mission 10");
    EXPECT_EQ(PanelText(), "Clear the rocks\nblocking the way");
    WaitUntilFree();
    EXPECT_TRUE(barrage->IsRevived());
    need = barrage->m_NeedCurrency.Get();
    EXPECT_EQ(NeedLine("Wood"), Remaining(need));
    CarryAtLeast("Wood", RemainingCount(need));
    WalkTo({8.0f, 0.0f, 3.5f});
    ASSERT_TRUE(RunUntilReached("Mission3_RepairBarrage"));
    EXPECT_TRUE(barrage->IsRepaired());

    // Mission 4: the stranded worker, freed by the south bubble paid with the barricade's 10 stone.
    ASSERT_TRUE(RunUntilStep("Mission4_RescueWorker"));
    EXPECT_EQ(MissionNumber(), "Mission 11");
    need = south->GetNeedCurrency();
    EXPECT_EQ(m_Stack->GetCurrencyCount(Resource("Stone")), 10);
    EXPECT_EQ(NeedLine("Stone"), Remaining(need));
    CarryAtLeast("Stone", RemainingCount(need));
    WalkTo({1.5f, 0.0f, -7.0f});
    ASSERT_TRUE(RunUntilReached("Mission4_RescueWorker"));
    EXPECT_TRUE(south->IsInflated());
    EXPECT_TRUE(engine::GameObject::Find("RescuedWorker")->GetComponent<Revivable>()->IsRevived());
    EXPECT_EQ(m_Stack->GetCurrencyCount(Resource("Food")), 5);

    // Mission 5: carry 12 wood for the far north bubble; the panel follows the bag, and asks
    // to sell first while the bag (20 places, 5 food and the 3 logs picked up on the way
    // south in it) cannot take what is missing.
    ASSERT_TRUE(RunUntilStep("Mission5_CollectWood"));
    EXPECT_EQ(MissionNumber(), "Mission 12");
    EXPECT_EQ(PanelText(), "Collect 12 <sprite name=\"Wood\">");
    EXPECT_EQ(NeedLine("Wood"), "<none>");
    CurrencyData* wood = Resource("Wood");
    CurrencyData* stoneData = Resource("Stone");
    ASSERT_EQ(m_Stack->GetCurrencyCount(wood), 3);
    m_Stack->GiveCurrency(stoneData, 8);  // 4 places left for 9 missing
    EXPECT_EQ(PanelText(), "Your bag is full:\nsell at the desk");
    m_Stack->SpendCurrency(stoneData, 8);
    EXPECT_EQ(PanelText(), "Collect 12 <sprite name=\"Wood\">");
    const int32_t stone = m_Stack->GetCurrencyCount(stoneData);
    m_Stack->GiveCurrency(wood, 11);
    RunFrames(10);
    EXPECT_FALSE(Save()->IsGoalReached("Mission5_CollectWood"));
    m_Stack->GiveCurrency(wood, 1);
    ASSERT_TRUE(RunUntilReached("Mission5_CollectWood"));
    RunFrames(60);
    EXPECT_EQ(m_Stack->GetCurrencyCount(stoneData), stone + 5);

    EXPECT_EQ(m_Flags, (std::vector<std::string>{"Goal_Mission1_InflateNorth", "Goal_Mission2_InflateEast",
                                                 "Goal_Mission3_RepairBarrage", "Goal_Mission4_RescueWorker",
                                                 "Goal_Mission5_CollectWood"}));
    EXPECT_EQ(Progression(), (Texts{"start 1", "end", "start 2", "end", "start 3", "end", "start 4", "end", "start 5",
                                    "end", "start 6"}));
    EXPECT_EQ(Save()->CurrentTotalGoalsIndex(), 6);
    EXPECT_EQ(Save()->CurrentTotalGoalsEndedIndex(), 5);
    // The chain goes on with the worker's house.
    EXPECT_EQ(CurrentStep(), "Mission6_RepairWorkerHouse");
    EXPECT_EQ(MissionNumber(), "Mission 13");
    EXPECT_EQ(PanelText(), "Repair the worker house");
    EXPECT_EQ(engine::ContentLog::ErrorCount(), 0);
}

TEST_F(MissionChainPlayTest, AReloadInTheMiddleOfTheChainResumesAtTheFirstUnreachedStep) {
    CarryAtLeast("Wood", 30);
    WalkTo({0.0f, 0.0f, 7.0f});
    ASSERT_TRUE(RunUntilStep("Mission2_InflateEast"));
    EXPECT_EQ(Progression(), (Texts{"start 1", "end", "start 2"}));
    Save()->OnApplicationPause(true);  // writes the files

    m_Completed.Unsubscribe();
    RavuvEvora::Orbix::Analytics::Core()->ClearEvents();
    NewStore();  // a new process: nothing cached
    StartPlanet();
    EXPECT_EQ(CurrentStep(), "Mission2_InflateEast");
    EXPECT_EQ(MissionNumber(), "Mission 9");
    EXPECT_EQ(NeedLine("Wood"), Remaining(engine::GameObject::Find("EastCloseBubble")->GetComponent<BubbleSpot>()->GetNeedCurrency()));
    // The restarted step keeps its number: no second start is reported.
    EXPECT_TRUE(Progression().empty());
    EXPECT_EQ(Save()->CurrentTotalGoalsIndex(), 2);
    EXPECT_TRUE(engine::GameObject::Find("Bubble_North")->GetComponent<BubbleSpot>()->IsInflated());

    CarryAtLeast("Wood", 30);
    WalkTo({7.0f, 0.0f, 1.5f});
    ASSERT_TRUE(RunUntilStep("Mission3_RepairBarrage"));
    EXPECT_EQ(Progression(), (Texts{"end", "start 3"}));
    EXPECT_EQ(Save()->CurrentTotalGoalsEndedIndex(), 2);
}

}  // namespace
