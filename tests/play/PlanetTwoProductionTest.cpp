/*
 * Plays planet 2 end to end by driving the astronaut rather than calling most of the game logic
 * directly: currency goes into the bag, the body is moved into a zone, and frames are stepped
 * until the game's own routines have paid, generated or collected. Play() must come first in a
 * test, since it starts the planet and sets the m_Stack that later steps give to and count from.
 * Results are then read from several sides, such as the bag, the machine or HUB, the save and the
 * goal panel.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ContentLog.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/ObjectRegistry.h"
#include "engine/Resources.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "flow/GameManager.h"
#include "framework/Flow/FSMManager.h"
#include "framework/Save/SaveManager.h"
#include "gameplay/missions/Level.h"
#include "gameplay/player/Currency.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/NeedCurrency.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/PlayerStack.h"
#include "gameplay/missions/GoalStep.h"
#include "gameplay/world/FoodDepot.h"
#include "gameplay/world/GenerateCurrency.h"
#include "gameplay/world/GrindCurrency.h"
#include "gameplay/world/GrindableManager.h"
#include "gameplay/world/HUB.h"
#include "platform/save/SaveValue.h"
#include "support/game/GameSceneFixture.h"
#include "support/sdk/ScriptedAds.h"
#include "ui/GoalView.h"
#include "engine/UI/Text.h"

namespace {

// Planet 2 of the game's own content: the astronaut buys its extractor, empties it and the
// HUB by standing in their zones, and the HUB's workers are offered the nodes they can reach.
class PlanetTwoProductionTest : public outpost::gametest::GameSceneTest {
protected:
    void TearDown() override {
        Nuvio::Sdk::Testing::ScriptedAds::Uninstall();
        GameSceneTest::TearDown();
    }
    // A fatal failure inside StartPlanet ends this helper at once, before the astronaut is
    // equipped on a planet that did not start.
    void Play() {
        ASSERT_NO_FATAL_FAILURE(StartPlanet(2));
        EquipAstronaut();
        RunFrames(2);
    }
    // The astronaut's body, stats and bag, as in the other planet play tests.
    void EquipAstronaut() { m_Stack = Equip(m_Player, 200); }
};

TEST_F(PlanetTwoProductionTest, ThePlanetsMissionsAskForFoodAtTheDepotThenTheExtractorThenItsUpgrade) {
    Play();
    Level* level = Game()->GetLevel();
    // Asks the level again on each call because the current goal changes as missions complete; the
    // placeholder name keeps the waiting loops below from dereferencing a null goal.
    auto current = [level] {
        GoalStep* step = level->GetCurrentGoal();
        return step ? step->GetGameObject()->Name() : std::string("<none>");
    };
    GoalView* panel = SingletonMB<GoalView>::Instance();
    FoodDepot* depot = SingletonMB<FoodDepot>::Instance();
    ASSERT_TRUE(panel && depot);
    ASSERT_EQ(current(), "Mission1_DropFood");
    EXPECT_EQ(panel->m_GoalText->GetText(), "Bring 3 <sprite name=\"Food\"> to the food depot");
    // Three deliveries into the depot, whatever the food it already holds.
    for (int i = 0; i < 3; ++i) {
        // Checked after 0, 1 and 2 deliveries, so the goal must not be reached early; only the
        // third unit may complete it.
        EXPECT_FALSE(Save()->IsGoalReached("Mission1_DropFood"));
        // A bare object is enough for a delivery: the component is added by hand and its data set
        // before the depot receives it as one unit.
        auto* item = engine::GameObject::Create("Food")->AddComponent<Currency>();
        item->m_CurrencyData = Data("Food");
        depot->GiveCurrency(item, 1);
        RunFrames(2);
    }
    // Waits at most 600 frames, about 10 seconds at 60 per second. Running out of frames is silent
    // here, so the checks after the loop are what report a mission that never advanced.
    for (int i = 0; i < 600 && current() != "Mission2_UnlockGoldExtractor"; ++i) RunFrames(1);
    EXPECT_TRUE(Save()->IsGoalReached("Mission1_DropFood"));
    ASSERT_EQ(current(), "Mission2_UnlockGoldExtractor");
    auto* extractor = engine::GameObject::Find("GoldExtractor")->GetComponent<GenerateCurrency>();
    m_Stack->GiveCurrency(Data("Stone"), 40);
    MoveTo(extractor->m_NeedCurrency->GetTransform()->Position());
    Seconds(3.0);
    ASSERT_TRUE(extractor->IsGenerating());
    MoveTo({0.0f, 0.0f, -2.0f});
    for (int i = 0; i < 600 && current() != "Mission3_UpgradeGoldExtractor"; ++i) RunFrames(1);
    ASSERT_EQ(current(), "Mission3_UpgradeGoldExtractor");
    EXPECT_EQ(panel->m_GoalText->GetText(), "Upgrade the <sprite name=\"Gold\"> extractor to level 1");
    EXPECT_FALSE(Save()->IsGoalReached("Mission3_UpgradeGoldExtractor"));
    // The level is looked up by game object and compared with its earlier value, so the check does
    // not depend on the starting level.
    const int32_t before = extractor->GetUpgradeData()->GetLevel(extractor->GetGameObject());
    // Called directly instead of through the upgrade button, which keeps this step about the
    // mission noticing the new level.
    extractor->Upgrade();
    EXPECT_EQ(extractor->GetUpgradeData()->GetLevel(extractor->GetGameObject()), before + 1);
    for (int i = 0; i < 600 && !Save()->IsGoalReached("Mission3_UpgradeGoldExtractor"); ++i) RunFrames(1);
    EXPECT_TRUE(Save()->IsGoalReached("Mission3_UpgradeGoldExtractor"));
    EXPECT_EQ(engine::ContentLog::ErrorCount(), 0);
}

}  // namespace

TEST_F(PlanetTwoProductionTest, TheAstronautBuysTheExtractorWithStoneAndCollectsItsGold) {
    Play();
    auto* machine = engine::Object::FindObjectsOfType<GenerateCurrency>(true).front();
    ASSERT_TRUE(machine->m_Revivable->IsRevived());  // inside the start bubble
    NeedCurrency* need = machine->m_NeedCurrency.Get();
    ASSERT_TRUE(need->IsEnabled());
    m_Stack->GiveCurrency(Data("Stone"), 40);
    MoveTo(need->GetTransform()->Position());
    Seconds(3.0);
    ASSERT_TRUE(need->IsValidated());
    EXPECT_TRUE(machine->IsGenerating());
    // 40 stone given and 15 left means the extractor took exactly 25, and standing on in the zone
    // after validation took no more.
    EXPECT_EQ(m_Stack->GetCurrencyCount(Data("Stone")), 15);
    // Stepping away lets units pile up in the machine instead of being collected as they appear.
    MoveTo({0.0f, 0.0f, -2.0f});
    // At 4 s a unit the second is due after about 8 s, inside the 10 s limit, and the loop stops
    // there before a third can be made.
    for (int i = 0; i < 60 * 10 && machine->m_Count < 2; ++i) RunFrames(1);  // one unit per 4 s
    ASSERT_EQ(machine->m_Count, 2);
    MoveTo(machine->GetTransform()->Position());
    Seconds(0.3);  // two ticks of the collect routine, well before the next unit
    EXPECT_EQ(machine->m_Count, 0);
    // Together with the machine's zero count, this shows that both units moved into the bag and
    // none was lost.
    EXPECT_EQ(m_Stack->GetCurrencyCount(Data("Gold")), 2);
}

TEST_F(PlanetTwoProductionTest, TheAstronautEmptiesTheHubTypeByTypeAndTheWorkersAreOfferedTheRocks) {
    Play();
    HUB* hub = SingletonMB<HUB>::Instance();
    ASSERT_NE(hub, nullptr);
    Seconds(1.0);  // the reachability check after the level is ready
    GrindableManager* grindables = SingletonMB<GrindableManager>::Instance();
    EXPECT_TRUE(grindables->IsGrindableAvailable(Data("Stone")));
    EXPECT_TRUE(grindables->IsGrindableAvailable(Data("Gold")));
    EXPECT_TRUE(grindables->IsGrindableAvailable(Data("Food")));
    GrindCurrency* nearest = grindables->FindNearestCurrency(Data("Stone"), hub->GetTransform()->Position());
    ASSERT_NE(nearest, nullptr);
    EXPECT_EQ(nearest->GetGameObject()->Name(), "RockEast");

    // What two workers would bring.
    engine::Vector3 spot;
    // The call fills in the position used for both items below, and the first lock on this HUB is
    // expected to get index 0.
    ASSERT_EQ(hub->LockWorkerTarget(spot), 0);
    auto* stoneItem = engine::Instantiate(Data("Stone")->m_Prefab, spot, engine::Quaternion::Identity());
    auto* goldItem = engine::Instantiate(Data("Gold")->m_Prefab, spot, engine::Quaternion::Identity());
    stoneItem->SetPassive();
    goldItem->SetPassive();
    // One item object stands for the whole amount, so two objects bring five units.
    hub->GiveCurrency(stoneItem, 3);
    hub->GiveCurrency(goldItem, 2);
    Seconds(1.0);
    MoveTo(hub->GetTransform()->Position());
    std::vector<std::string> taken;
    int32_t stone = 0, gold = 0;
    // Samples the bag after every single frame and records which count changed. Both counts start
    // at 0, so the bag must hold no stone or gold beforehand, and two units of one type arriving
    // in the same frame would be recorded once.
    for (int i = 0; i < 120 && hub->HasCurrency(); ++i) {
        RunFrames(1);
        int32_t s = m_Stack->GetCurrencyCount(Data("Stone")), g = m_Stack->GetCurrencyCount(Data("Gold"));
        if (s != stone) taken.push_back("Stone");
        if (g != gold) taken.push_back("Gold");
        stone = s;
        gold = g;
    }
    // With 3 stone and 2 gold the types take turns until gold runs out, leaving the last stone:
    // five entries for five units.
    EXPECT_EQ(taken, (std::vector<std::string>{"Stone", "Gold", "Stone", "Gold", "Stone"}));
    EXPECT_FALSE(hub->HasCurrency());
}
