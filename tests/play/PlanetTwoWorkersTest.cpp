#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ContentLog.h"
#include "engine/GameObject.h"
#include "engine/ObjectRegistry.h"
#include "engine/Resources.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "flow/GameManager.h"
#include "framework/Save/SaveManager.h"
#include "gameplay/missions/Level.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/NeedCurrency.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/PlayerStack.h"
#include "gameplay/world/BubbleSpot.h"
#include "gameplay/world/FoodDepot.h"
#include "gameplay/world/GrindCurrency.h"
#include "gameplay/world/GrindableManager.h"
#include "gameplay/world/HUB.h"
#include "gameplay/world/HUB_Worker.h"
#include "gameplay/world/HUB_WorkerStack.h"
#include "gameplay/world/Revivable_HUBWorkerHouse.h"
#include "platform/save/SaveValue.h"
#include "support/game/GameSceneFixture.h"
#include "engine/Input/ScriptedInput.h"
#include "engine/UI/UIInspector.h"
#include "ui/AffectationButton.h"
#include "ui/AffectationUI.h"
#include "ui/World/WorldBuildingInfoBuble.h"

namespace {

using State = HUB_Worker::State;

// Planet 2's HUB workers: one stranded inside the start bubble beside its house, one still
// outside; the astronaut repairs the first house, feeds the depot and assigns the worker.
class PlanetTwoWorkersTest : public outpost::gametest::GameSceneTest {
protected:
    void Play() {
        ASSERT_NO_FATAL_FAILURE(StartPlanet(2));
        Equipped();
    }
    // The game closes and starts again from its files.
    void Resume() {
        ASSERT_NO_FATAL_FAILURE(Restart());
        Equipped();
    }
    void Equipped() {
        EquipAstronaut();
        m_Worker1 = Find<HUB_Worker>("HUBWorker1");
        m_Worker2 = Find<HUB_Worker>("HUBWorker2");
        m_House1 = Find<Revivable_HUBWorkerHouse>("HUBWorkerHouse1");
        m_House2 = Find<Revivable_HUBWorkerHouse>("HUBWorkerHouse2");
        ASSERT_TRUE(m_Worker1 && m_Worker2 && m_House1 && m_House2);
        Seconds(1.0);  // the reachability check after the level is ready
    }
    void EquipAstronaut() { m_Stack = Equip(m_Player, 200); }
    void RepairHouse1() {
        NeedCurrency* need = m_House1->m_NeedCurrency.Get();
        ASSERT_TRUE(need->IsEnabled());
        m_Stack->GiveCurrency(Data("Stone"), need->m_Needs[0].GetRemCount());
        MoveTo(need->GetTransform()->Position());
        ASSERT_TRUE(RunUntil([&] { return m_House1->IsRepaired(); }, 8.0));
    }
    void FillDepot(int32_t _Food) {
        FoodDepot* depot = SingletonMB<FoodDepot>::Instance();
        m_Stack->GiveCurrency(Data("Food"), _Food);
        MoveTo(depot->GetTransform()->Position());
        ASSERT_TRUE(RunUntil([&] { return m_Stack->GetCurrencyCount(Data("Food")) == 0; }, 5.0));
        MoveTo({4.0f, 0.0f, -3.0f});
    }
    AffectationButton* ButtonFor(const std::string& _Resource) { return ButtonFor(m_House1, _Resource); }
    static AffectationButton* ButtonFor(Revivable_HUBWorkerHouse* _House, const std::string& _Resource) {
        AffectationUI* panel = _House->m_AffectationUI.Get();
        for (const engine::Ref<AffectationButton>& button : panel->m_Buttons)
            if (button && _House->m_AffectationCurrencies[static_cast<size_t>(button->m_Index)].Get() == Data(_Resource))
                return button.Get();
        return nullptr;
    }
    // Brings what the need spot still asks and stands there until it is paid in full.
    bool Pay(NeedCurrency* _Need) {
        for (const NeedCurrency::Need& need : _Need->m_Needs) m_Stack->GiveCurrency(need.m_Data.Get(), need.GetRemCount());
        MoveTo(_Need->GetTransform()->Position());
        const bool paid = RunUntil([_Need] { return _Need->IsValidated(); }, 10.0);
        MoveTo({4.0f, 0.0f, -3.0f});
        return paid;
    }

    HUB_Worker* m_Worker1 = nullptr;
    HUB_Worker* m_Worker2 = nullptr;
    Revivable_HUBWorkerHouse* m_House1 = nullptr;
    Revivable_HUBWorkerHouse* m_House2 = nullptr;
};

}  // namespace

TEST_F(PlanetTwoWorkersTest, AWorkerInsideTheStartBubbleWaitsAtItsHouseAndTheStrandedOneCallsForHelp) {
    Play();
    EXPECT_TRUE(m_Worker1->m_IsSaved);
    EXPECT_EQ(m_Worker1->GetState(), State::WAITING_HOUSE_REPAIR_AT_HOUSE);
    EXPECT_LT((m_Worker1->GetTransform()->Position() - m_House1->GetWorkerTarget()).Magnitude(), 0.01f);
    EXPECT_FALSE(m_Worker1->m_EmojiInstance);  // placed at once: no rescue effects
    EXPECT_TRUE(m_House1->m_NeedCurrency->IsEnabled());

    EXPECT_FALSE(m_Worker2->m_IsSaved);
    EXPECT_EQ(m_Worker2->GetState(), State::NEED_HELP);
    EXPECT_FALSE(m_House2->m_NeedCurrency->IsEnabled());  // its worker is not rescued
    EXPECT_TRUE(RunUntil([&] { return static_cast<bool>(m_Worker2->m_EmojiInstance); }, 7.0));  // it calls for help

    // The unrescued worker's house shows only its info bubble.
    MoveTo(m_House2->GetTransform()->Position());
    Seconds(0.5);
    EXPECT_TRUE(m_House2->m_IsInfoShown);
    EXPECT_FALSE(m_House2->m_IsPanelShown);
    EXPECT_FALSE(m_House2->m_AffectationUI->IsShown());
}

TEST_F(PlanetTwoWorkersTest, AnAssignedWorkerEatsHarvestsTheNearestRockCarriesToTheHubAndIsReassigned) {
    Play();
    FillDepot(2);  // 10 food points: one meal
    FoodDepot* depot = SingletonMB<FoodDepot>::Instance();
    ASSERT_EQ(depot->FoodQuantityStocked(), 10);
    RepairHouse1();
    EXPECT_EQ(m_Worker1->GetState(), State::WAITING_ASSIGNATION);
    EXPECT_TRUE(m_House1->m_IsPanelShown);  // the astronaut stands there: the panel opens
    AffectationUI* panel = m_House1->m_AffectationUI.Get();
    ASSERT_EQ(panel->m_Buttons.size(), 3u);  // stone, gold and food are all reachable
    EXPECT_FALSE(panel->m_ButtonLine2->GetGameObject()->ActiveSelf());
    for (const engine::Ref<AffectationButton>& button : panel->m_Buttons) EXPECT_FALSE(button->IsSelected());

    Seconds(0.3);  // the panel fades in
    ButtonFor("Stone")->m_Button->Press();
    EXPECT_EQ(m_Worker1->GetCurrencyData(), Data("Stone"));
    EXPECT_EQ(m_Worker1->GetState(), State::GET_FOOD);
    ASSERT_TRUE(RunUntil([&] { return m_Worker1->GetState() == State::GO_TO_EXPLOITABLE; }, 20.0));
    EXPECT_EQ(depot->FoodQuantityStocked(), 0);
    EXPECT_TRUE(m_Worker1->IsFed());
    EXPECT_EQ(m_Worker1->m_Speed, m_Worker1->m_FeedSpeed);
    // The nearest reachable stone node from the depot.
    GrindCurrency* target = m_Worker1->m_CurrencyToGrind.Get();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target, SingletonMB<GrindableManager>::Instance()->FindNearestCurrency(Data("Stone"), depot->GetTransform()->Position()));
    EXPECT_EQ(target->GetGameObject()->Name(), "RockEast");

    ASSERT_TRUE(RunUntil([&] { return m_Worker1->GetState() == State::COLLECT; }, 20.0));
    EXPECT_LT((m_Worker1->GetTransform()->Position() - target->GetTriggerPosition()).Magnitude(), 1.5f);
    ASSERT_TRUE(RunUntil([&] { return m_Worker1->GetState() == State::RETURN_TO_HUB; }, 30.0));
    EXPECT_EQ(m_Worker1->m_Stack->GetCurrencyCount(), 3);  // the house's first capacity level
    HUB* hub = SingletonMB<HUB>::Instance();
    const int32_t before = hub->GetCurrencyAmount(Data("Stone"));
    ASSERT_TRUE(RunUntil([&] { return hub->GetCurrencyAmount(Data("Stone")) == before + 3; }, 30.0));
    // Back for the next trip; the depot is empty, so it works hungry, slower, and says so.
    ASSERT_TRUE(RunUntil([&] { return m_Worker1->GetState() == State::GO_TO_EXPLOITABLE; }, 20.0));
    EXPECT_EQ(m_Worker1->m_Stack->GetCurrencyCount(), 0);
    EXPECT_FALSE(m_Worker1->IsFed());
    EXPECT_EQ(m_Worker1->m_Speed, m_Worker1->m_HungrySpeed);
    EXPECT_TRUE(RunUntil([&] { return m_Worker1->m_MoodIsOnScreen; }, m_Worker1->m_MoodAppearanceFrequency + 1.0));

    // Reassigned to gold: the bag is emptied and the worker heads for the gold rock.
    MoveTo(m_House1->GetTransform()->Position());
    ASSERT_TRUE(m_House1->m_IsPanelShown);
    Seconds(0.3);
    ButtonFor("Gold")->m_Button->Press();
    EXPECT_EQ(m_Worker1->GetCurrencyData(), Data("Gold"));
    EXPECT_TRUE(ButtonFor("Gold")->IsSelected());
    EXPECT_FALSE(ButtonFor("Stone")->IsSelected());
    ASSERT_TRUE(RunUntil([&] { return m_Worker1->GetState() == State::GO_TO_EXPLOITABLE; }, 20.0));
    EXPECT_EQ(m_Worker1->m_CurrencyToGrind->GetGameObject()->Name(), "GoldRockWest");
    EXPECT_EQ(m_Worker1->m_Speed, m_Worker1->m_HungrySpeed);
    EXPECT_EQ(SaveManager::Instance()->GetObjectState(Revivable_HUBWorkerHouse::c_AffectationSaveKey,
                                                      m_House1->GetGameObject(), false),
              1);
}

TEST_F(PlanetTwoWorkersTest, TheAssignmentAndTheBagSurviveAReloadAndTheWorkerGoesBackToWork) {
    Play();
    RepairHouse1();
    Seconds(0.3);
    ButtonFor("Stone")->m_Button->Press();
    ASSERT_TRUE(RunUntil([&] { return m_Worker1->m_Stack->GetCurrencyCount() == 2; }, 40.0));
    MoveTo({4.0f, 0.0f, -3.0f});

    // The game closes and starts again from its files.
    Resume();
    EXPECT_TRUE(m_House1->IsRepaired());
    EXPECT_EQ(m_Worker1->GetCurrencyData(), Data("Stone"));
    EXPECT_EQ(m_Worker1->m_Stack->GetCurrencyCount(), 2);
    EXPECT_NE(m_Worker1->GetState(), State::WAITING_ASSIGNATION);
    ASSERT_TRUE(RunUntil([&] { return m_Worker1->GetState() == State::COLLECT; }, 20.0));
    MoveTo(m_House1->GetTransform()->Position());
    Seconds(0.3);
    EXPECT_TRUE(ButtonFor("Stone")->IsSelected());

    // A new choice empties the bag, saved at once.
    ButtonFor("Gold")->m_Button->Press();
    EXPECT_EQ(m_Worker1->m_Stack->GetCurrencyCount(), 0);
    EXPECT_EQ(SaveManager::Instance()->GetObjectCurrencyQuantity(HUB_WorkerStack::c_SaveKey, m_House1->GetGameObject(), false), 0);
}

// The second worker is stranded where the north-west bubble grows: paying that bubble frees
// it, it waits at its house, and the house is repaired and the worker assigned as the first.
TEST_F(PlanetTwoWorkersTest, TheNorthWestBubbleFreesTheSecondWorkerWhoseHouseIsThenRepairedAndAssigned) {
    Play();
    Level* level = Game()->GetLevel();
    ASSERT_EQ(m_Worker2->GetState(), State::NEED_HELP);
    const int32_t savedBefore = level->m_WorkerSavedCount;
    EXPECT_LT(savedBefore, level->GetWorkerCount());
    BubbleSpot* bubble = Find<BubbleSpot>("NorthWestBubble");
    ASSERT_NE(bubble, nullptr);
    ASSERT_TRUE(Pay(bubble->GetNeedCurrency()));
    ASSERT_TRUE(RunUntil([&] { return m_Worker2->m_IsSaved; }, 5.0));
    // Every worker of the planet is now saved: the ship's worker goal can be met.
    EXPECT_EQ(level->m_WorkerSavedCount, savedBefore + 1);
    EXPECT_EQ(level->m_WorkerSavedCount, level->GetWorkerCount());
    ASSERT_TRUE(RunUntil([&] { return m_Worker2->GetState() == State::WAITING_HOUSE_REPAIR_AT_HOUSE; }, 5.0));
    ASSERT_TRUE(RunUntil([&] { return (m_Worker2->GetTransform()->Position() - m_House2->GetWorkerTarget()).Magnitude() < 0.5f; },
                         15.0));

    NeedCurrency* need = m_House2->m_NeedCurrency.Get();
    ASSERT_TRUE(need->IsEnabled());
    m_Stack->GiveCurrency(Data("Stone"), need->m_Needs[0].GetRemCount());
    MoveTo(need->GetTransform()->Position());
    ASSERT_TRUE(RunUntil([&] { return m_House2->IsRepaired(); }, 8.0));
    EXPECT_EQ(m_Worker2->GetState(), State::WAITING_ASSIGNATION);
    ASSERT_TRUE(m_House2->m_IsPanelShown);
    Seconds(0.3);
    AffectationButton* gold = ButtonFor(m_House2, "Gold");
    ASSERT_NE(gold, nullptr);
    gold->m_Button->Press();
    EXPECT_EQ(m_Worker2->GetCurrencyData(), Data("Gold"));
    EXPECT_NE(m_Worker2->GetState(), State::WAITING_ASSIGNATION);
    EXPECT_EQ(m_Worker1->GetCurrencyData(), nullptr);  // the first worker is not touched
    EXPECT_EQ(engine::ContentLog::ErrorCount(), 0);
}

// A finger picks each resource of the panel where it shows: the buttons stand side by side
// and nothing of the house (its upgrade button) lies over them.
TEST_F(PlanetTwoWorkersTest, AFingerOnEachResourceOfThePanelAssignsThatResource) {
    std::shared_ptr<engine::ScriptedInput> finger = PhoneTouches();
    Play();
    RepairHouse1();
    AffectationUI* panel = m_House1->m_AffectationUI.Get();
    ASSERT_TRUE(panel->IsShown());
    Seconds(0.5);  // the panel fades in
    for (const char* resource : {"Gold", "Food", "Stone"}) {
        AffectationButton* button = ButtonFor(resource);
        ASSERT_NE(button, nullptr) << resource;
        engine::Rect rect;
        ASSERT_TRUE(engine::UI::UIInspector::ScreenRect(button->m_Button->GetGameObject(), rect));
        finger->TapAt(rect.Center());
        Seconds(0.2);
        EXPECT_EQ(m_Worker1->GetCurrencyData(), Data(resource)) << resource;
        EXPECT_TRUE(button->IsSelected()) << resource;
    }
}
