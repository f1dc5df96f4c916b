/*
 * Loads production templates from the content folder and checks that the placed objects work with
 * the game code. The first fixture places single templates under a level made in code, then steps
 * a frame before reading their state. The second instantiates a whole planet level, which brings
 * its own hub, depot and managers, and checks that they fit together. Many expected numbers
 * describe the content, so a change to the content can need a change here.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/ContentLog.h"
#include "engine/Debug.h"
#include "engine/Instantiate.h"
#include "engine/LayerMask.h"
#include "engine/Template.h"
#include "game/World/ProductionFixture.h"
#include "gameplay/player/NeedCurrency.h"
#include "gameplay/player/ToolData.h"
#include "gameplay/player/ToolManager.h"
#include "gameplay/world/FoodDepot.h"
#include "gameplay/world/GenerateCurrency.h"
#include "gameplay/world/GrindCurrency.h"
#include "gameplay/world/GrindableManager.h"
#include "gameplay/world/HUB.h"
#include "gameplay/world/Revivable.h"
#include "ui/World/DisplayNeedCompletion.h"
#include "support/game/FrameworkContent.h"

namespace {

// The production templates of the planets, placed under a level as a designer would.
class ProductionContentTest : public production::ProductionTest {
protected:
    void SetUp() override {
        ProductionTest::SetUp();
        // The currencies are loaded by ProductionTest::SetUp, and m_Save is created there too, so
        // the base call has to come first.
        m_Level = MakeLevel({m_Wood, m_Stone, m_Gold, m_Food});
        // With the stored time set to the present, code that measures the time since then finds
        // next to none.
        m_Save->SetLastDateTime(platform::DateTime::Now());
    }
    engine::GameObject* Place(const std::string& _Template, engine::Vector3 _At) {
        auto* original = engine::Resources::Load<engine::Template>("Templates/World/" + _Template);
        // A non-fatal check, because the fatal gtest assertions can only be used in functions that
        // return void.
        EXPECT_NE(original, nullptr) << _Template;
        return engine::Instantiate(original, _At, engine::Quaternion::Identity(), m_Level->GetTransform());
    }

    // As a member this is built before SetUp runs, so the resource loads made there already happen
    // within its scope. It lasts until the fixture is destroyed.
    gametest::ContentRootScope m_Content{std::string(OUTPOST_CONTENT_DIR)};
    Level* m_Level = nullptr;
};

TEST_F(ProductionContentTest, EveryTemplateLoadsCleanlyAndItsNodesHaveATool) {
    // Created before the templates are placed, so that errors logged while they load are captured
    // as well.
    engine::LogCapture capture;
    auto* tools = engine::GameObject::Create("ToolManager")->AddComponent<ToolManager>();
    for (const char* name : {"WoodExtractor", "HUB", "FoodDepot", "Tree", "Rock", "GoldRock", "FishingSpot"})
        ASSERT_NE(Place(name, {0, 0, 0}), nullptr) << name;
    Rt().Step(0.02);
    EXPECT_EQ(engine::ContentLog::ErrorCount(), 0);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(capture.Lines(engine::LogType::Error).empty()) << capture.Lines(engine::LogType::Error).front();
    for (GrindCurrency* node : engine::Object::FindObjectsOfType<GrindCurrency>(true)) {
        EXPECT_EQ(node->GetGameObject()->Layer(), engine::LayerMask::NameToLayer("Grindable"));
        EXPECT_GE(node->m_Steps.size(), 2u) << node->GetGameObject()->Name();
        EXPECT_NE(tools->GetTool(node->GetCurrencyData()), nullptr) << node->GetGameObject()->Name();
    }
}

TEST_F(ProductionContentTest, TheExtractorIsBoughtWithWoodAndThenProducesWood) {
    engine::GameObject* go = Place("WoodExtractor", {6, 0, 0});
    auto* machine = go->GetComponent<GenerateCurrency>();
    Rt().Step(0.02);
    go->GetComponent<Revivable>()->Revive(true);
    NeedCurrency* need = machine->m_NeedCurrency.Get();
    ASSERT_TRUE(need->IsEnabled());
    ASSERT_TRUE(machine->m_DisplayNeedCompletionZone);  // the unlock gauge
    machine->SetCurrentGoal(true);
    EXPECT_TRUE(machine->m_DisplayNeedCompletionZone->m_IsCurrentGoal);
    // One item stands for the whole payment, because the amount is passed separately. Giving all
    // that is still needed completes the purchase in a single call, and the machine generates from
    // then on.
    need->GiveCurrency(MakeItem(m_Wood), need->GetCurrencyNeededAmount(m_Wood));
    ASSERT_TRUE(machine->IsGenerating());
    EXPECT_TRUE(machine->m_DisplayNeedCompletionZone->IsCompleted());
    EXPECT_TRUE(machine->m_Extractor->m_RepairedModel->ActiveSelf());
    EXPECT_EQ(machine->m_MaxCapacity, 10);
    // In steps of 0.02 s this is 205 frames, enough for exactly one unit of wood.
    Frames(4.1);
    EXPECT_EQ(machine->m_Count, 1);
}

TEST_F(ProductionContentTest, TheHubAndTheDepotStartWithTheirFirstCapacities) {
    auto* hub = Place("HUB", {0, 0, 10})->GetComponent<HUB>();
    auto* depot = Place("FoodDepot", {5, 0, 10})->GetComponent<FoodDepot>();
    Rt().Step(0.02);
    EXPECT_EQ(hub->m_StorageCapacity, 30);
    EXPECT_EQ(hub->GetGameObject()->Layer(), engine::LayerMask::NameToLayer("CollectCurrency"));
    EXPECT_EQ(depot->GetGameObject()->Layer(), engine::LayerMask::NameToLayer("NeedCurrency"));
    EXPECT_EQ(hub->m_WorkerTargetLocks.size(), 4u);
    EXPECT_EQ(depot->m_MaxFoodAmount, 60);
    // The depot asks for 12 food at the start, although its limit is 60.
    EXPECT_EQ(depot->GetCurrencyNeededAmount(m_Food), 12);
}

TEST_F(ProductionContentTest, ATreeTakesThreeChopsPerStageAndDropsWood) {
    auto* tree = Place("Tree", {0, 0, 4})->GetComponent<GrindCurrency>();
    Rt().Step(0.02);
    tree->GetRevivable()->Revive(true);
    // Counts the hits that did not finish the stage. The hit that returns true ends the loop
    // without being counted, hence the + 1 below: two counted hits and the last one make three.
    int32_t hits = 0;
    while (!tree->GrindHit(engine::Vector3::Zero(), 0, 0, true)) ++hits;
    EXPECT_EQ(hits + 1, 3);
    EXPECT_EQ(CountItems(m_Wood), 3);
}

}  // namespace

namespace {

// Planet 2 carries the production: its HUB, food depot, gold extractor and nodes on one
// walkable ground under the start bubble.
class PlanetTwoProduction : public outpost::gametest::GameTest {
protected:
    void SetUp() override {
        // Only the save manager is added to the basic game test. The level is not built in code
        // here, since the template supplies it.
        GameTest::SetUp();
        CreateSaveManager();
    }
    gametest::ContentRootScope m_Content{std::string(OUTPOST_CONTENT_DIR)};
};

TEST_F(PlanetTwoProduction, TheLevelCarriesItsMachinesAndEveryNodeIsReachedFromTheHub) {
    engine::LogCapture capture;
    auto* original = engine::Resources::Load<engine::Template>("Levels/Planet2");
    ASSERT_NE(original, nullptr);
    engine::GameObject* level = engine::Instantiate(original);
    ASSERT_NE(level, nullptr);
    Rt().Step(0.02);
    EXPECT_EQ(engine::ContentLog::ErrorCount(), 0);
    HUB* hub = HUB::Instance();
    ASSERT_NE(hub, nullptr);
    ASSERT_NE(FoodDepot::Instance(), nullptr);
    ToolManager* tools = ToolManager::Instance();
    GrindableManager* grindables = GrindableManager::Instance();
    ASSERT_NE(tools, nullptr);
    ASSERT_NE(grindables, nullptr);
    std::vector<GrindCurrency*> nodes = engine::Object::FindObjectsOfType<GrindCurrency>(true);
    EXPECT_EQ(nodes.size(), 5u);
    std::set<std::string> names;
    for (GrindCurrency* node : nodes) {
        const std::string name = node->GetGameObject()->Name();
        // insert reports false in `second` for a name already in the set, so two nodes sharing a
        // name fail here, with that name in the message.
        EXPECT_TRUE(names.insert(name).second) << name;
        EXPECT_NE(tools->GetTool(node->GetCurrencyData()), nullptr) << name;
        // Checks each node from the hub's position, so a node cut off from the walkable ground
        // shows up by name.
        EXPECT_TRUE(grindables->HasPathTo(hub->GetTransform()->Position(), node->GetTransform()->Position())) << name;
    }
    auto* extractor = engine::Object::FindObjectsOfType<GenerateCurrency>(true).front();
    // The machine has two separate keys: one for the resource it produces and one for its upgrade
    // progression.
    EXPECT_EQ(extractor->m_CurrencyData->m_SaveKey, "Gold");
    EXPECT_EQ(extractor->GetUpgradeData()->m_SaveKey, "Extractor_Gold");
}

}  // namespace
