#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ContentLog.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Object.h"
#include "engine/Quaternion.h"
#include "engine/Resources.h"
#include "engine/Sprite.h"
#include "engine/UI/Image.h"
#include "engine/UI/Text.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "flow/GameManager.h"
#include "framework/Save/SaveManager.h"
#include "gameplay/missions/Level.h"
#include "gameplay/player/Currency.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/PlayerStack.h"
#include "gameplay/world/FoodDepot.h"
#include "gameplay/world/HUB.h"
#include "platform/save/SaveValue.h"
#include "support/game/GameSceneFixture.h"
#include "ui/CurrencyLine.h"
#include "ui/World/HUBCountUI.h"
#include "ui/World/HUBCurrencyUI.h"
#include "ui/World/WorldHUBCurrencyUI.h"
#include "ui/World/WorldUpgradeUI.h"

namespace {

// Planet 2's HUB and food depot, as the player sees them: the HUB's resource lines (wrapping
// into rows that move the panel and the upgrade button), its "total/capacity" count over a
// background that tells one stored type from several, and the depot's "stock/capacity".
class PlanetTwoHubWidgetsTest : public outpost::gametest::GameSceneTest {
protected:
    void Play() {
        ASSERT_NO_FATAL_FAILURE(StartPlanet(2));
        Equipped();
    }
    // The game closes and starts again from its files (a new process: nothing cached).
    void Resume() {
        ASSERT_NO_FATAL_FAILURE(Restart());
        Equipped();
    }
    void Equipped() {
        engine::GameObject* astronaut = m_Player->GetGameObject();
        if (!astronaut->GetComponent<engine::SphereCollider>()) {
            astronaut->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
            astronaut->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        }
        m_Stack = m_Player->m_Stack.Get();
        ASSERT_NE(m_Stack, nullptr);
        m_Stack->m_MaxCapacity = 500;
        m_Hub = SingletonMB<HUB>::Instance();
        m_Depot = SingletonMB<FoodDepot>::Instance();
        ASSERT_TRUE(m_Hub && m_Depot);
        m_Lines = m_Hub->m_CurrencyUI.Get();
        m_Count = m_Hub->m_UI.Get();
        m_Stock = m_Depot->m_UI.Get();
        ASSERT_TRUE(m_Lines && m_Count && m_Stock);
        RunFrames(2);
    }
    void AwayFromTheHub() {
        MoveTo({0.0f, 0.0f, -2.0f});
        RunFrames(30);
    }
    // The bag takes `_Units` more, so the astronaut in the HUB's zone picks exactly that many.
    void BagRoomFor(int32_t _Units) { m_Stack->m_MaxCapacity = m_Stack->GetBagCurrencyCount() + _Units; }
    // What a HUB worker hands over at its spot: the carried item flies in and lands.
    void WorkerDelivers(const std::string& _Resource, int32_t _Amount) {
        auto* item = engine::Instantiate(Data(_Resource)->m_Prefab, m_Hub->GetTransform()->Position() + engine::Vector3(2.5f, 0.0f, 2.5f),
                                         engine::Quaternion::Identity());
        ASSERT_NE(item, nullptr);
        item->SetPassive();
        ASSERT_EQ(m_Hub->GiveCurrency(item, _Amount), _Amount);
        RunFrames(60);
    }
    // The astronaut pours `_Units` of food into the depot.
    void AstronautFeedsTheDepot(int32_t _Units) {
        for (int32_t i = 0; i < _Units; ++i) {
            auto* item = engine::GameObject::Create("Food")->AddComponent<Currency>();
            item->m_CurrencyData = Data("Food");
            m_Depot->GiveCurrency(item, 1);
        }
        RunFrames(60);
    }
    // The text of a resource's line, or "<none>" when the HUB panel shows no line for it.
    std::string Line(const std::string& _Resource) const {
        CurrencyLine* line = m_Lines->GetLine(Data(_Resource)->Name());
        if (!line || !line->GetGameObject()->ActiveInHierarchy()) return "<none>";
        return line->m_CountText->GetText();
    }
    std::string CountText() const { return m_Count->m_Count->GetText(); }
    engine::Sprite* Background() const { return m_Count->m_Background->GetSprite(); }
    std::string StockText() const { return m_Stock->m_CountTmp->GetText(); }
    // The panel and the upgrade button sit at the placement of `_Rows` rows of lines.
    void ExpectPlacedFor(size_t _Rows) const {
        ASSERT_LT(_Rows, m_Hub->m_CurrencyUILocalPos.size());
        EXPECT_EQ(m_Lines->m_LocalPos, m_Hub->m_CurrencyUILocalPos[_Rows]);
        EXPECT_TRUE(m_Lines->m_UIOffsets == m_Hub->m_CurrencyUIOffsets[_Rows]);
        WorldUpgradeUI* button = m_Hub->m_UpgradeButton.Get();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->m_LocalPos, m_Hub->m_UpgradeUILocalPos[_Rows]);
        EXPECT_TRUE(button->m_UIOffsets == m_Hub->m_UpgradeUIOffsets[_Rows]);
    }

    HUB* m_Hub = nullptr;
    FoodDepot* m_Depot = nullptr;
    WorldHUBCurrencyUI* m_Lines = nullptr;
    HUBCountUI* m_Count = nullptr;
    HUBCurrencyUI* m_Stock = nullptr;
};

TEST_F(PlanetTwoHubWidgetsTest, DeliveriesShowALinePerTypeTheCountAndTheBackgroundAndPickUpsTakeThemDown) {
    Play();
    // The widgets are the HUB's own children, and the panel's rows come from the panel.
    EXPECT_EQ(m_Lines->GetTransform()->Parent(), m_Hub->GetTransform());
    EXPECT_EQ(m_Hub->m_CurrencyPerLine, m_Lines->m_LimitBeforeNextLine);
    ASSERT_TRUE(m_Hub->m_HubEmptyBackGround && m_Hub->m_HubNotEmptyBackGround);
    ASSERT_NE(m_Hub->m_HubEmptyBackGround.Get(), m_Hub->m_HubNotEmptyBackGround.Get());

    // Empty: no line, the panel's background hidden, the capacity of the first level.
    EXPECT_EQ(m_Lines->LineCount(), 0);
    EXPECT_FALSE(m_Lines->m_BackgroundGo->ActiveSelf());
    EXPECT_EQ(CountText(), "0/30");
    EXPECT_EQ(Background(), m_Hub->m_HubEmptyBackGround.Get());
    ExpectPlacedFor(0);

    // One type: its line, the count, still the one-type background.
    WorkerDelivers("Stone", 3);
    EXPECT_EQ(Line("Stone"), "3");
    EXPECT_TRUE(m_Lines->m_BackgroundGo->ActiveSelf());
    EXPECT_EQ(CountText(), "3/30");
    EXPECT_EQ(Background(), m_Hub->m_HubEmptyBackGround.Get());
    ExpectPlacedFor(1);

    // A second type: a second line and the other background; more of the first adds up.
    WorkerDelivers("Gold", 2);
    WorkerDelivers("Stone", 1);
    EXPECT_EQ(Line("Stone"), "4");
    EXPECT_EQ(Line("Gold"), "2");
    EXPECT_EQ(m_Lines->RowOf(Data("Gold")->Name()), 0);
    EXPECT_EQ(CountText(), "6/30");
    EXPECT_EQ(Background(), m_Hub->m_HubNotEmptyBackGround.Get());

    // The astronaut empties it in turn: stone, gold, stone, gold (gold's line goes, and with
    // one type left the background is back), then the stone.
    MoveTo(m_Hub->GetTransform()->Position());
    ASSERT_TRUE(RunUntil([&] { return m_Hub->GetCurrencyAmount(Data("Stone")) == 3; }, 2.0));
    EXPECT_EQ(Line("Stone"), "3");
    EXPECT_EQ(CountText(), "5/30");
    ASSERT_TRUE(RunUntil([&] { return m_Hub->GetCurrencyAmount(Data("Gold")) == 0; }, 2.0));
    EXPECT_EQ(Line("Gold"), "<none>");
    EXPECT_EQ(Line("Stone"), "2");
    EXPECT_EQ(CountText(), "2/30");
    EXPECT_EQ(Background(), m_Hub->m_HubEmptyBackGround.Get());
    ASSERT_TRUE(RunUntil([&] { return !m_Hub->HasCurrency(); }, 3.0));
    AwayFromTheHub();
    EXPECT_EQ(m_Lines->LineCount(), 0);
    EXPECT_FALSE(m_Lines->m_BackgroundGo->ActiveSelf());
    EXPECT_EQ(CountText(), "0/30");
    ExpectPlacedFor(0);
    EXPECT_EQ(m_Stack->GetCurrencyCount(Data("Stone")), 4);
    EXPECT_EQ(m_Stack->GetCurrencyCount(Data("Gold")), 2);

    // A type emptied earlier comes back with a new line.
    WorkerDelivers("Gold", 1);
    EXPECT_EQ(Line("Gold"), "1");
    EXPECT_EQ(CountText(), "1/30");
    EXPECT_EQ(engine::ContentLog::ErrorCount(), 0);
}

TEST_F(PlanetTwoHubWidgetsTest, ASecondRowOfLinesMovesThePanelAndTheUpgradeButtonAndAnUpgradeRaisesTheCapacity) {
    Play();
    ASSERT_EQ(m_Lines->m_LimitBeforeNextLine, 3);
    WorkerDelivers("Stone", 2);
    WorkerDelivers("Metal", 2);
    WorkerDelivers("Gold", 2);
    ExpectPlacedFor(1);
    // The fourth type opens a second row.
    WorkerDelivers("Food", 1);
    EXPECT_EQ(m_Lines->RowOf(Data("Food")->Name()), 1);
    EXPECT_EQ(Line("Food"), "1");
    EXPECT_EQ(CountText(), "7/30");
    ExpectPlacedFor(2);
    // Picks go stone, metal, gold, food: the food's last unit closes the second row.
    BagRoomFor(4);
    MoveTo(m_Hub->GetTransform()->Position());
    ASSERT_TRUE(RunUntil([&] { return m_Hub->GetCurrencyAmount(Data("Food")) == 0; }, 3.0));
    RunFrames(30);
    AwayFromTheHub();
    EXPECT_EQ(Line("Food"), "<none>");
    ExpectPlacedFor(1);
    EXPECT_EQ(CountText(), "3/30");

    // An upgrade raises the capacity the count shows.
    const int32_t left = m_Hub->m_TotalCurrencyAmountHolded;
    m_Hub->Upgrade();
    RunFrames(2);
    EXPECT_EQ(CountText(), std::to_string(left) + "/50");
    EXPECT_EQ(engine::ContentLog::ErrorCount(), 0);
}

TEST_F(PlanetTwoHubWidgetsTest, TheDepotsWidgetShowsTheStockOnDeliveriesMealsAndUpgrades) {
    Play();
    EXPECT_EQ(m_Stock->GetTransform()->Parent(), m_Depot->GetTransform());
    EXPECT_EQ(m_Stock->m_Icon->GetSprite(), Data("Food")->m_Icon.Get());
    EXPECT_EQ(StockText(), "0/60");
    // Food worth 5 points a unit.
    AstronautFeedsTheDepot(3);
    EXPECT_EQ(StockText(), "15/60");
    // A worker's meal of 10 points shows at once.
    ASSERT_TRUE(m_Depot->CanFeedHimself());
    m_Depot->TakeFood();
    EXPECT_EQ(StockText(), "5/60");
    // An upgrade raises the capacity.
    m_Depot->Upgrade();
    RunFrames(2);
    EXPECT_EQ(StockText(), "5/100");
    // A delivery past the capacity stops at it.
    AstronautFeedsTheDepot(25);
    EXPECT_EQ(StockText(), "100/100");
    EXPECT_EQ(engine::ContentLog::ErrorCount(), 0);
}

TEST_F(PlanetTwoHubWidgetsTest, AfterARestartFromDiskTheWidgetsShowTheSavedAmounts) {
    Play();
    WorkerDelivers("Stone", 4);
    WorkerDelivers("Metal", 1);
    WorkerDelivers("Gold", 2);
    WorkerDelivers("Food", 3);
    AstronautFeedsTheDepot(2);
    m_Depot->Upgrade();
    RunFrames(2);

    Resume();
    // The lines come back in the planet's resource order, with their amounts and rows.
    EXPECT_EQ(Line("Stone"), "4");
    EXPECT_EQ(Line("Metal"), "1");
    EXPECT_EQ(Line("Gold"), "2");
    EXPECT_EQ(Line("Food"), "3");
    EXPECT_EQ(m_Lines->RowOf(Data("Food")->Name()), 1);
    EXPECT_EQ(CountText(), "10/30");
    EXPECT_EQ(Background(), m_Hub->m_HubNotEmptyBackGround.Get());
    ExpectPlacedFor(2);
    EXPECT_EQ(StockText(), "10/100");
    EXPECT_EQ(engine::ContentLog::ErrorCount(), 0);
}

TEST_F(PlanetTwoHubWidgetsTest, ARestartWithOneTypeStoredShowsItsLineOverTheOneTypeBackground) {
    Play();
    WorkerDelivers("Gold", 5);
    Resume();
    EXPECT_EQ(Line("Gold"), "5");
    EXPECT_EQ(m_Lines->LineCount(), 1);
    EXPECT_EQ(CountText(), "5/30");
    EXPECT_EQ(Background(), m_Hub->m_HubEmptyBackGround.Get());
    ExpectPlacedFor(1);
    EXPECT_EQ(StockText(), "0/60");
}

}  // namespace
