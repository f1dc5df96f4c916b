#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/ContentLog.h"
#include "engine/GameObject.h"
#include "engine/Input/ScriptedInput.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/UI/Button.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/Rect.h"
#include "engine/UI/Text.h"
#include "engine/UI/UIInspector.h"
#include "engine/rendering/Screen.h"
#include "flow/GameManager.h"
#include "framework/Save/SaveManager.h"
#include "gameplay/missions/Level.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/LevelUpgradeData.h"
#include "gameplay/player/NeedCurrency.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/PlayerStack.h"
#include "gameplay/world/Converter.h"
#include "gameplay/world/FoodDepot.h"
#include "gameplay/world/HUB.h"
#include "gameplay/world/HUB_Worker.h"
#include "gameplay/world/HUB_WorkerStack.h"
#include "gameplay/world/Revivable_HUBWorkerHouse.h"
#include "platform/save/SaveValue.h"
#include "support/game/GameSceneFixture.h"
#include "support/sdk/ScriptedAds.h"
#include "ui/World/WorldBonusUI.h"
#include "ui/World/WorldUpgradeUI.h"

namespace {

// Planet 2's converter and worker house draw their world buttons while the astronaut stands
// in their zones, and a tap on a button (the scripted finger on the screen) buys the step.
class PlanetTwoWorldButtonsTest : public outpost::gametest::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        m_Finger = PhoneTouches();
        ASSERT_NO_FATAL_FAILURE(StartPlanet(2));
        ASSERT_NE(m_Stack, nullptr);
        m_Stack->m_MaxCapacity = 500;
        Seconds(1.0);
    }
    void TearDown() override {
        Nuvio::Sdk::Testing::ScriptedAds::Uninstall();
        GameSceneTest::TearDown();
    }
    // A tap of the scripted finger on the button's centre, as the player's.
    bool Tap(WorldButtonUI* _Button) {
        std::string path;
        for (engine::Transform* at = _Button->m_Button->GetTransform(); at; at = at->Parent())
            path = at->GetGameObject()->Name() + (path.empty() ? "" : "/" + path);
        if (!m_Finger->Tap(path)) return false;
        for (int i = 0; i < 10 && !m_Finger->Idle(); ++i) RunFrames(1);
        RunFrames(1);
        return true;
    }
    static bool Shown(WorldButtonUI* _Button) {
        return _Button->IsVisible() && _Button->GetGameObject()->ActiveSelf() && _Button->m_CanvasGroup->Alpha() > 0.99f;
    }
    static bool Gone(WorldButtonUI* _Button) { return !_Button->IsVisible() && !_Button->GetGameObject()->ActiveSelf(); }
    void Give(const std::string& _Resource, int32_t _Amount) {
        m_Stack->GiveCurrency(Data(_Resource), _Amount);
        RunFrames(1);
    }
    void Empty(const std::string& _Resource) {
        m_Stack->SpendCurrency(Data(_Resource), m_Stack->GetCurrencyCount(Data(_Resource)));
        RunFrames(1);
    }
    int32_t Count(const std::string& _Resource) const { return m_Stack->GetCurrencyCount(Data(_Resource)); }
    // An element's upgrade button: shown while the astronaut stands at the element, a tap with
    // the step's price carried buys one level, gone once the astronaut walks away.
    void ExpectUpgradeButton(engine::Behaviour* _Element, WorldUpgradeUI* _Button, LevelUpgradeData* _Data) {
        ASSERT_TRUE(_Element && _Button && _Data);
        EXPECT_EQ(_Button->GetTransform()->Parent(), _Element->GetTransform());
        EXPECT_FALSE(_Button->IsVisible());
        Empty("RVTicket");
        MoveTo(_Element->GetTransform()->Position());
        Seconds(0.3);
        ASSERT_TRUE(Shown(_Button));
        const engine::GameObject* object = _Element->GetGameObject();
        const int32_t level = _Data->GetLevel(object);
        const LevelUpgradeData::CurrencyNeed price = _Data->GetNextNeed(object);
        EXPECT_EQ(_Button->m_CurrencyPrice->GetText(), std::to_string(price.m_Amount));
        m_Stack->GiveCurrency(price.m_Data.Get(), price.m_Amount);
        RunFrames(1);
        EXPECT_TRUE(_Button->m_Button->Interactable());  // a price in one of the planet's resources
        ASSERT_TRUE(Tap(_Button));
        EXPECT_EQ(_Data->GetLevel(object), level + 1);
        EXPECT_EQ(m_Stack->GetCurrencyCount(price.m_Data.Get()), 0);
        MoveTo({4.0f, 0.0f, -3.0f});
        Seconds(0.3);
        EXPECT_TRUE(Gone(_Button));
    }

    std::shared_ptr<engine::ScriptedInput> m_Finger;
};

TEST_F(PlanetTwoWorldButtonsTest, TheRepairedConvertersButtonsShowInItsZoneAndTapsBuyItsStepsAndItsBonus) {
    auto* converter = Find<Converter>("MetalConverter");
    ASSERT_NE(converter, nullptr);
    WorldUpgradeUI* upgrade = converter->m_WorldUpgradeUI.Get();
    WorldBonusUI* bonus = converter->m_SpeedBonusButton.Get();
    ASSERT_TRUE(upgrade && bonus);
    EXPECT_EQ(upgrade->GetTransform()->Parent(), converter->GetTransform());
    EXPECT_EQ(bonus->m_DescText->GetText(), "Faster converter");
    EXPECT_EQ(bonus->m_SubDescText->GetText(), "Full inputs, x2 for 120s");
    LevelUpgradeData* data = converter->m_UpgradeData.Get();
    const engine::GameObject* machine = converter->GetGameObject();

    // Not repaired: standing in the zone shows nothing.
    NeedCurrency* need = converter->m_NeedCurrency.Get();
    MoveTo(need->GetTransform()->Position() + engine::Vector3(0.0f, 0.0f, -1.4f));
    Seconds(0.5);
    EXPECT_FALSE(upgrade->IsVisible());
    EXPECT_FALSE(bonus->IsVisible());

    // The repair, paid in the zone, brings both buttons up.
    Give("Gold", need->m_Needs[0].GetRemCount());
    MoveTo(need->GetTransform()->Position());
    ASSERT_TRUE(RunUntil([&] { return converter->IsRepaired(); }, 8.0));
    Empty("RVTicket");  // the astronaut's starting tickets would pay any step
    Seconds(0.3);
    ASSERT_TRUE(Shown(upgrade));
    ASSERT_TRUE(Shown(bonus));
    engine::Rect upgradeRect, bonusRect;
    ASSERT_TRUE(engine::UI::UIInspector::ScreenRect(upgrade->m_Button->GetGameObject(), upgradeRect));
    ASSERT_TRUE(engine::UI::UIInspector::ScreenRect(bonus->m_Button->GetGameObject(), bonusRect));
    EXPECT_FALSE(upgradeRect.Overlaps(bonusRect));  // each can be tapped
    EXPECT_EQ(upgrade->m_Level->GetText(), "LVL 1");
    EXPECT_EQ(upgrade->m_CurrencyPrice->GetText(), "30");
    // Nothing to pay with: the button waits, and a tap buys nothing.
    EXPECT_FALSE(upgrade->m_Button->Interactable());
    EXPECT_TRUE(upgrade->m_RVLoadingGo->ActiveSelf());
    Tap(upgrade);
    EXPECT_EQ(data->GetLevel(machine), 0);

    // With the gold carried, a tap buys the step.
    Give("Gold", 30);
    EXPECT_TRUE(upgrade->m_Button->Interactable());
    ASSERT_TRUE(Tap(upgrade));
    EXPECT_EQ(data->GetLevel(machine), 1);
    EXPECT_EQ(Count("Gold"), 0);
    EXPECT_EQ(upgrade->m_Level->GetText(), "LVL 2");
    EXPECT_EQ(upgrade->m_CurrencyPrice->GetText(), "60");

    // Leaving the zone fades both out; coming back brings them again.
    MoveTo({4.0f, 0.0f, -3.0f});
    Seconds(0.3);
    EXPECT_TRUE(Gone(upgrade));
    EXPECT_TRUE(Gone(bonus));
    MoveTo(need->GetTransform()->Position());
    Seconds(0.3);
    EXPECT_TRUE(Shown(upgrade));
    EXPECT_TRUE(Shown(bonus));

    // A ticket pays the speed bonus: the button turns to its running side.
    Empty("RVTicket");
    Give("RVTicket", 1);
    ASSERT_TRUE(Tap(bonus));
    EXPECT_TRUE(converter->m_IsSpeedBonusActivated);
    EXPECT_TRUE(bonus->m_isBonusActive);
    EXPECT_TRUE(bonus->m_BonusContainer->ActiveSelf());
    EXPECT_FALSE(bonus->m_RVContainer->ActiveSelf());
    EXPECT_EQ(Count("RVTicket"), 0);
    Seconds(1.0);
    EXPECT_EQ(bonus->m_BonusDesc->GetText(), "119s");

    // The last steps: at the last level the upgrade button goes at once and for good, and
    // the bonus button takes its place.
    Give("Gold", 60);
    ASSERT_TRUE(Tap(upgrade));
    Give("Gold", 120);
    ASSERT_TRUE(Tap(upgrade));
    EXPECT_TRUE(data->IsMax(machine));
    EXPECT_TRUE(Gone(upgrade));
    EXPECT_EQ(bonus->m_LocalPos, converter->m_WorldUpgradeUILocalPos);
    EXPECT_TRUE(bonus->m_UIOffsets == converter->m_WorldUpgradeUIOffsets);
    MoveTo({4.0f, 0.0f, -3.0f});
    MoveTo(need->GetTransform()->Position());
    Seconds(0.3);
    EXPECT_TRUE(Gone(upgrade));
    EXPECT_TRUE(Shown(bonus));
}

TEST_F(PlanetTwoWorldButtonsTest, TheWorkerHousesUpgradeButtonTakesResourcesThenATicketThenAVideo) {
    auto* house = Find<Revivable_HUBWorkerHouse>("HUBWorkerHouse1");
    ASSERT_NE(house, nullptr);
    WorldUpgradeUI* button = house->m_UpgradeButton.Get();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetTransform()->Parent(), house->GetTransform());
    EXPECT_FALSE(button->IsVisible());

    NeedCurrency* need = house->m_NeedCurrency.Get();
    ASSERT_TRUE(need->IsEnabled());
    Give("Stone", need->m_Needs[0].GetRemCount());
    MoveTo(need->GetTransform()->Position());
    ASSERT_TRUE(RunUntil([&] { return house->IsRepaired(); }, 8.0));
    Seconds(0.3);
    ASSERT_TRUE(Shown(button));  // the astronaut stands in the house: panel and button
    EXPECT_EQ(button->m_Level->GetText(), "LVL 1");
    EXPECT_EQ(button->m_CurrencyPrice->GetText(), "25");
    EXPECT_EQ(house->GetUpgradeLevel(), 0);

    // Nothing to pay with: the button waits.
    Empty("RVTicket");
    EXPECT_FALSE(button->m_Button->Interactable());
    EXPECT_TRUE(button->m_RVLoadingGo->ActiveSelf());

    // Resources: as soon as they are carried the button offers the purchase.
    Give("Stone", 25);
    EXPECT_TRUE(button->m_Button->Interactable());
    EXPECT_FALSE(button->m_RVTicketContainer->ActiveSelf());
    EXPECT_FALSE(button->m_RVVideoContainer->ActiveSelf());
    ASSERT_TRUE(Tap(button));
    EXPECT_EQ(house->GetUpgradeLevel(), 1);
    EXPECT_EQ(Count("Stone"), 0);
    EXPECT_EQ(house->m_Worker->m_Stack->m_MaxCapacity, 5);
    EXPECT_EQ(button->m_CurrencyPrice->GetText(), "20");

    // A ticket, when the gold is not carried; only the one ticket goes.
    Empty("Gold");
    Empty("RVTicket");
    Give("RVTicket", 2);
    EXPECT_TRUE(button->m_RVTicketContainer->ActiveSelf());
    ASSERT_TRUE(Tap(button));
    EXPECT_EQ(house->GetUpgradeLevel(), 2);
    EXPECT_EQ(Count("RVTicket"), 1);
    Empty("RVTicket");

    // A rewarded video: nothing until it pays out.
    Nuvio::Sdk::Testing::ScriptedAds ads;
    ads.Install();
    ads.Rewarded->SetAvailable(true);
    RunFrames(2);
    EXPECT_TRUE(button->m_RVVideoContainer->ActiveSelf());
    EXPECT_TRUE(button->m_Button->Interactable());
    ASSERT_TRUE(Tap(button));
    ASSERT_EQ(ads.Rewarded->m_Shows.size(), 1u);
    EXPECT_EQ(ads.Rewarded->m_Shows[0], Revivable_HUBWorkerHouse::c_UpgradeRVName);
    EXPECT_EQ(house->GetUpgradeLevel(), 2);
    ads.Rewarded->Complete();
    RunFrames(2);
    EXPECT_EQ(house->GetUpgradeLevel(), 3);

    // The last level: the button goes at once and stays away.
    EXPECT_TRUE(Gone(button));
    MoveTo({4.0f, 0.0f, -3.0f});
    MoveTo(house->GetTransform()->Position());
    Seconds(0.3);
    EXPECT_TRUE(house->m_IsPanelShown);
    EXPECT_TRUE(Gone(button));
}

TEST_F(PlanetTwoWorldButtonsTest, AFailedVideoLeavesTheHouseLevelAndLeavingTheZoneHidesItsButton) {
    auto* house = Find<Revivable_HUBWorkerHouse>("HUBWorkerHouse1");
    ASSERT_NE(house, nullptr);
    WorldUpgradeUI* button = house->m_UpgradeButton.Get();
    NeedCurrency* need = house->m_NeedCurrency.Get();
    Give("Stone", need->m_Needs[0].GetRemCount());
    MoveTo(need->GetTransform()->Position());
    ASSERT_TRUE(RunUntil([&] { return house->IsRepaired(); }, 8.0));
    Empty("Stone");
    Empty("RVTicket");
    Nuvio::Sdk::Testing::ScriptedAds ads;
    ads.Install();
    ads.Rewarded->SetAvailable(true);
    Seconds(0.3);
    ASSERT_TRUE(Tap(button));
    ASSERT_EQ(ads.Rewarded->m_Shows.size(), 1u);
    ads.Rewarded->Fail();
    RunFrames(2);
    EXPECT_EQ(house->GetUpgradeLevel(), 0);
    EXPECT_TRUE(Shown(button));

    MoveTo({4.0f, 0.0f, -3.0f});
    Seconds(0.3);
    EXPECT_TRUE(Gone(button));
    ExpectLog(engine::LogType::Error, "ScriptedInput: cannot tap 'Planet2/HUBWorkerHouse1/WorldUpgradeButton/Button', it is not active");
    EXPECT_FALSE(Tap(button));  // nothing on screen to tap
}

TEST_F(PlanetTwoWorldButtonsTest, TheHubAndTheFoodDepotShowTheirUpgradeButtonsAndATapBuysAStep) {
    HUB* hub = SingletonMB<HUB>::Instance();
    ASSERT_NE(hub, nullptr);
    {
        SCOPED_TRACE("HUB");
        ExpectUpgradeButton(hub, hub->m_UpgradeButton.Get(), hub->m_UpgradeData.Get());
    }
    FoodDepot* depot = SingletonMB<FoodDepot>::Instance();
    ASSERT_NE(depot, nullptr);
    {
        SCOPED_TRACE("FoodDepot");
        ExpectUpgradeButton(depot, depot->m_UpgradeButton.Get(), depot->m_UpgradeData.Get());
    }
}

}  // namespace
