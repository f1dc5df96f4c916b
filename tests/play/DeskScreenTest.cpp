/*
 * Drives the desk screen end to end, with real taps on a loaded planet, and checks both what the
 * screen shows and what the bag and the upgrades hold afterwards. The fixture loads planet 2,
 * empties the purse and keeps pointers to the desk view, the bag manager and the desk manager. A
 * test then opens the screen through WalkToTheDesk or OpenFromTheHud, changes the bag with Give,
 * taps, and reads the row's look, the level or the money. Scripted ads decide when a video is
 * available and how it ends, and the fixture's log counts how often one was suggested. Frames must
 * run after opening, closing or tapping before the result is read.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/ContentLog.h"
#include "engine/GameObject.h"
#include "engine/Input/ScriptedInput.h"
#include "engine/Rect.h"
#include "engine/Resources.h"
#include "engine/UI/UIInspector.h"
#include "engine/rendering/Screen.h"
#include "flow/GameManager.h"
#include "framework/Save/SaveManager.h"
#include "gameplay/missions/Level.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/PlayerStack.h"
#include "gameplay/player/UpgradeData.h"
#include "gameplay/world/BagManager.h"
#include "gameplay/world/DeskManager.h"
#include "monetisation/Bonus/BonusData.h"
#include "monetisation/Bonus/BonusManager.h"
#include "support/game/GameSceneFixture.h"
#include "support/sdk/ScriptedAds.h"
#include "ui/CurrencyLine.h"
#include "ui/Desk/ShopLine.h"
#include "ui/Desk/UpgradeButton.h"
#include "ui/Pulse.h"
#include "ui/Views/DeskView.h"

namespace {

// The desk screen of planet 2, driven by taps on its buttons and sliders: opened by
// stopping in the desk's zone (both tabs) or by the HUD's bag button (the sale alone).
class DeskScreenTest : public outpost::gametest::GameSceneTest {
protected:
    // The order matters: the scripted ads and the finger are in place before the planet loads, and
    // the scene's singletons are looked up only once it is running. A failed assertion inside
    // StartPlanet only leaves StartPlanet, so ASSERT_NO_FATAL_FAILURE is what stops the set-up
    // here.
    void SetUp() override {
        GameSceneTest::SetUp();
        m_Ads.Install();
        m_Finger = PhoneTouches();
        ASSERT_NO_FATAL_FAILURE(StartPlanet(2));
        RunFrames(30);  // the HUD has faded in
        EXPECT_EQ(engine::ContentLog::ErrorCount(), 0);
        m_Desk = DeskView::Instance();
        m_Bag = BagManager::Instance();
        m_Upgrades = DeskManager::Instance();
        // The player and the stack come from the base fixture. The helpers and tests below use all
        // five pointers without checking them again.
        ASSERT_TRUE(m_Player && m_Stack && m_Desk && m_Bag && m_Upgrades);
        m_Player->m_Speed = 5.0f;
        // Nothing in the bag, no money, no ticket.
        for (const char* name : {"Money", "RVTicket"}) m_Stack->SpendCurrency(Data(name), Count(name));
    }
    // Undoes SetUp in reverse: the scripted ads go first, while the base fixture is still up.
    void TearDown() override {
        Nuvio::Sdk::Testing::ScriptedAds::Uninstall();
        GameSceneTest::TearDown();
    }

    // Reads the stack directly, so resources, money and tickets are all counted the same way,
    // whatever the screen shows.
    int32_t Count(const std::string& _Name) const { return m_Stack->GetCurrencyCount(Data(_Name)); }
    void Give(const std::string& _Name, int32_t _Amount) { m_Stack->GiveCurrency(Data(_Name), _Amount); }

    // A finger on the centre of the object (whatever is on top there gets it).
    void Tap(const std::string& _Path) {
        // A failed assertion here returns from the helper only, and the test that called it goes
        // on. The frames that follow let the tap be handled before the caller reads its effect.
        ASSERT_TRUE(m_Finger->Tap(_Path)) << _Path;
        RunFrames(4);
    }
    // Taps at a fraction of the object's width, at mid height: a rect with x 100 and width 200 is
    // tapped at 200 for 0.5. On a slider this picks the value, on a button the default is simply
    // its middle.
    void TapAt(engine::GameObject* _Object, float _AlongX = 0.5f) {
        engine::Rect rect;
        ASSERT_TRUE(engine::UI::UIInspector::ScreenRect(_Object, rect)) << _Object->Name();
        m_Finger->TapAt({rect.x + rect.width * _AlongX, rect.y + rect.height * 0.5f});
        RunFrames(4);
    }
    // The astronaut comes to a stop in the desk's zone and walks to its spot.
    void WalkToTheDesk() {
        engine::GameObject* zone = nullptr;
        // The search includes inactive objects. If several carry this name, the last one found is
        // used.
        for (engine::Transform* tr : Game()->GetLevel()->GetGameObject()->GetComponentsInChildren<engine::Transform>(true))
            if (tr->GetGameObject()->Name() == "DeskZone") zone = tr->GetGameObject();
        ASSERT_NE(zone, nullptr);
        m_Player->ChangeState(Player::State::RUN);
        // A tiny time step lets the change of state be processed with next to no movement before
        // the astronaut is put in the zone.
        RunFrames(1, 0.001);
        m_Player->GetTransform()->SetPosition(zone->GetTransform()->Position());
        RunFrames(2);
        // RUN is set again from inside the zone, so that the stop the desk reacts to happens
        // there. The long run of frames covers the stop and the walk to the spot.
        m_Player->ChangeState(Player::State::RUN);
        RunFrames(120);
        ASSERT_TRUE(m_Player->m_IsOnDesk);
    }
    void OpenFromTheHud() {
        Tap("Screens/ProgressionView/NewBag");
        RunFrames(20);  // faded in
        ASSERT_TRUE(m_Desk->IsVisible());
    }
    // Searches the rows the view holds at this moment, skipping empty slots and rows without data.
    // It gives nullptr when no row has the key, for instance while a filter hides that upgrade, so
    // callers assert on the result first.
    UpgradeButton* Row(const std::string& _SaveKey) const {
        for (const engine::Ref<UpgradeButton>& row : m_Desk->m_UpgradeButtons)
            if (row && row->GetUpgradeData() && row->GetUpgradeData()->m_SaveKey == _SaveKey) return row.Get();
        return nullptr;
    }
    // Looks at the object's own active flag, not at its parents, so it can be true inside a closed
    // panel. A missing reference counts as not shown, which means that EXPECT_FALSE on it also
    // passes when the reference is unset.
    static bool Shown(const engine::Ref<engine::GameObject>& _Object) { return _Object && _Object->ActiveSelf(); }
    // The placeholder lets a missing label fail as a readable text mismatch instead of a crash.
    static std::string Text(const engine::Ref<engine::UI::Text>& _Text) { return _Text ? _Text->GetText() : "<none>"; }
    // Counts over the whole log of the test and never resets, so a later check has to compare with
    // an earlier count.
    size_t Suggestions(const std::string& _Name) const { return m_Log.Count("Suggest RV " + _Name); }

    Nuvio::Sdk::Testing::ScriptedAds m_Ads;
    std::shared_ptr<engine::ScriptedInput> m_Finger;
    // Not owned: these point into the loaded scene. Each test gets a fresh fixture, so they start
    // null and SetUp fills them again.
    DeskView* m_Desk = nullptr;
    BagManager* m_Bag = nullptr;
    DeskManager* m_Upgrades = nullptr;
};

// Opens the desk by walking, switches tabs there and back, then closes it. The tab colours are
// checked together with the selected panel, since the two could drift apart.
TEST_F(DeskScreenTest, AtTheWorldDeskBothTabsShowAndItStartsOnTheUpgrades) {
    WalkToTheDesk();
    RunFrames(20);
    ASSERT_TRUE(m_Desk->m_ShopButton && m_Desk->m_UpgradeButton && m_Desk->m_UpgradeButtonImage);
    ASSERT_FALSE(m_Desk->m_UpgradeButtons.empty());
    ASSERT_NE(Row("Stacking"), nullptr);
    EXPECT_TRUE(m_Desk->IsVisible());
    EXPECT_FALSE(m_Desk->m_OpenedFromUI);
    EXPECT_TRUE(m_Desk->m_ShopButton->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(m_Desk->m_UpgradeButton->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(Shown(m_Desk->m_AstronautIcon));
    EXPECT_TRUE(m_Desk->IsUpgradePanelSelected());
    EXPECT_FALSE(m_Desk->IsShopPanelSelected());
    EXPECT_EQ(m_Desk->m_UpgradeButtonImage->GetColor(), m_Desk->m_SelectedPanelColor);
    // One row per upgrade, in the desk manager's order, the label in the player's language.
    ASSERT_EQ(m_Desk->m_UpgradeButtons.size(), m_Upgrades->m_Upgrades.size());
    EXPECT_EQ(m_Desk->GetFirstUpgradeButton()->GetUpgradeData(), m_Upgrades->m_Upgrades[0].Get());
    // A literal text, so this holds only while the test runs in English and the label stays as it
    // is.
    EXPECT_EQ(Text(Row("Stacking")->m_LabelText), "Bag capacity");

    Tap("Screens/DeskView/ShopTab");
    EXPECT_TRUE(m_Desk->IsShopPanelSelected());
    EXPECT_FALSE(m_Desk->IsUpgradePanelSelected());
    EXPECT_EQ(m_Desk->m_ShopButtonImage->GetColor(), m_Desk->m_SelectedPanelColor);
    EXPECT_EQ(m_Desk->m_UpgradeButtonImage->GetColor(), m_Desk->m_UnselectedPanelColor);
    Tap("Screens/DeskView/UpgradeTab");
    EXPECT_TRUE(m_Desk->IsUpgradePanelSelected());

    Tap("Screens/DeskView/UpgradePanel/CloseButton");
    RunFrames(20);
    EXPECT_FALSE(m_Desk->IsVisible());
    // Closing the screen must also release the astronaut, otherwise it would still count as
    // standing at the desk.
    EXPECT_FALSE(m_Player->m_IsOnDesk);
}

// Follows one bag through a partial sale, a sale of the rest and a reopening. The amounts are
// computed from the selling prices in the data, so a change of price does not break the test.
TEST_F(DeskScreenTest, FromTheHudTheSaleAloneARowSellsWhatItsSliderChoosesAndSellAllTheRest) {
    Give("Stone", 10);
    Give("Gold", 4);
    OpenFromTheHud();
    EXPECT_TRUE(m_Desk->m_OpenedFromUI);
    EXPECT_FALSE(m_Desk->m_ShopButton->GetGameObject()->ActiveSelf());  // no way to the upgrades
    EXPECT_FALSE(m_Desk->m_UpgradeButton->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(Shown(m_Desk->m_AstronautIcon));
    EXPECT_TRUE(m_Desk->IsShopPanelSelected());
    EXPECT_FALSE(m_Desk->IsUpgradePanelSelected());

    // A row per sellable resource of the planet; only the carried ones show.
    ASSERT_EQ(m_Desk->m_ShopLines.size(), m_Bag->m_Currencies.size());
    ShopLine* stone = nullptr;
    for (size_t i = 0; i < m_Bag->m_Currencies.size(); ++i) {
        // Rows and currencies run in parallel: row i belongs to currency i. The size check above
        // makes this indexing valid.
        ShopLine* line = m_Desk->m_ShopLines[i].Get();
        const std::string name = m_Bag->m_Currencies[i]->m_SaveKey;
        EXPECT_EQ(line->GetGameObject()->ActiveSelf(), name == "Stone" || name == "Gold") << name;
        if (name == "Stone") stone = line;
    }
    ASSERT_NE(stone, nullptr);
    const int32_t price = Data("Stone")->m_SellingPrice;
    EXPECT_EQ(Text(stone->m_FromCurrencyAmount), "1");  // the slider starts at one unit
    EXPECT_EQ(Text(stone->m_ToCurrencyAmount), std::to_string(price));
    EXPECT_FALSE(Shown(m_Desk->m_NoResourceGo));
    EXPECT_TRUE(m_Desk->m_ShopSellEverythingButton->IsInteractable());

    // Half way along: (10 - 1) x 0.5 + 1 = 5.5, rounded to even: 6.
    TapAt(stone->m_Slider->GetGameObject(), 0.5f);
    EXPECT_NEAR(stone->m_Slider->Value(), 0.5f, 0.02f);
    // This is stricter than the tolerance on the slider: 0.49 would give 9 x 0.49 + 1 = 5.41,
    // shown as 5. Values from 0.5 up to about 0.61 show 6.
    EXPECT_EQ(Text(stone->m_FromCurrencyAmount), "6");
    EXPECT_EQ(Text(stone->m_ToCurrencyAmount), std::to_string(6 * price));
    TapAt(stone->m_SellButton->GetGameObject());
    // 10 carried less the 6 chosen leaves 4, which the sale of everything below then takes along
    // with the gold.
    EXPECT_EQ(Count("Stone"), 4);
    EXPECT_EQ(Count("Money"), 6 * price);

    Tap("Screens/DeskView/ShopPanel/SellEverythingButton");
    EXPECT_EQ(Count("Stone"), 0);
    EXPECT_EQ(Count("Gold"), 0);
    // The money adds up over both sales: 6 stones from the row, then the 4 left and the 4 gold,
    // hence 10 stones in all.
    EXPECT_EQ(Count("Money"), 10 * price + 4 * Data("Gold")->m_SellingPrice);
    // The bag is empty: every row hides, the message shows, selling all does nothing.
    for (const engine::Ref<ShopLine>& line : m_Desk->m_ShopLines) EXPECT_FALSE(line->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(Shown(m_Desk->m_NoResourceGo));
    EXPECT_FALSE(m_Desk->m_ShopSellEverythingButton->IsInteractable());

    // Opened again, the sliders are back at one unit.
    Tap("Screens/DeskView/ShopPanel/CloseButton");
    RunFrames(20);
    Give("Stone", 10);
    OpenFromTheHud();
    EXPECT_EQ(stone->m_Slider->Value(), 0.0f);
    EXPECT_EQ(Text(stone->m_FromCurrencyAmount), "1");
}

// Takes the tripled sale twice, first paid with a ticket and then with a video, and ends with a
// bag too poor for the offer.
TEST_F(DeskScreenTest, TheVideoSaleShowsTheTicketLookButWaitsForAVideoAndPaysTriple) {
    Give("Gold", 10);  // 150 at triple value: enough for the offer
    Give("RVTicket", 1);
    OpenFromTheHud();
    engine::UI::Button* rv = m_Desk->m_ShopSellEverythingRVButton.Get();
    ASSERT_TRUE(rv->GetGameObject()->ActiveSelf());
    // A ticket but no video loaded: ticket look, not interactable, the loading marker.
    EXPECT_TRUE(Shown(m_Desk->m_ShopSellEverythingRVTicketIcon));
    EXPECT_FALSE(Shown(m_Desk->m_ShopSellEverythingRVIcon));
    EXPECT_EQ(m_Desk->m_ShopSellEverythingRVButtonImage->GetSprite(), m_Desk->m_ShopSellEverythingRVTicketSprite.Get());
    // Holding a ticket is not enough: the button stays locked until a video is available, even
    // though the ticket will be spent in its place.
    EXPECT_FALSE(rv->IsInteractable());
    EXPECT_TRUE(Shown(m_Desk->m_ShopSellEverythingRVLoading));
    EXPECT_FALSE(Shown(m_Desk->m_ShopSellEverythingRVText));

    m_Ads.Rewarded->SetAvailable(true);
    // Nothing in the bag changes here, so the screen has to notice the video by itself as frames
    // pass.
    RunFrames(120);
    ASSERT_TRUE(rv->IsInteractable());
    EXPECT_FALSE(Shown(m_Desk->m_ShopSellEverythingRVLoading));
    EXPECT_TRUE(Shown(m_Desk->m_ShopSellEverythingRVText));
    Tap("Screens/DeskView/ShopPanel/SellEverythingRVButton");
    EXPECT_TRUE(m_Ads.Rewarded->m_Shows.empty());  // the ticket stands in for the video
    EXPECT_EQ(Count("RVTicket"), 0);
    EXPECT_EQ(Count("Money"), 10 * Data("Gold")->m_SellingPrice * 3);

    // Without a ticket the video look; the sale waits for the video's reward.
    Give("Gold", 10);
    // No frame runs between the gift and these checks: the button must be redrawn as part of the
    // change to the bag.
    EXPECT_TRUE(Shown(m_Desk->m_ShopSellEverythingRVIcon));
    EXPECT_EQ(m_Desk->m_ShopSellEverythingRVButtonImage->GetSprite(), m_Desk->m_ShopSellEverythingRVSprite.Get());
    Tap("Screens/DeskView/ShopPanel/SellEverythingRVButton");
    ASSERT_EQ(m_Ads.Rewarded->m_Shows.size(), 1u);
    // The video has started but is not finished, so the gold must still be there. Selling at the
    // tap would pay out for a video that may yet fail.
    EXPECT_EQ(Count("Gold"), 10);
    m_Ads.Rewarded->Complete();
    RunFrames(2);
    EXPECT_EQ(Count("Gold"), 0);
    // Two equal sales of 10 gold at triple price, the ticket's and the video's.
    EXPECT_EQ(Count("Money"), 2 * 10 * Data("Gold")->m_SellingPrice * 3);
    // A sale worth less than the minimum offers no video.
    Give("Stone", 1);
    EXPECT_FALSE(rv->GetGameObject()->ActiveSelf());
}

// Takes one row through its ways to pay in order of preference: money, then a ticket, then a
// video. Levels are compared with the one at the start, so the test does not depend on its value.
TEST_F(DeskScreenTest, AnUpgradeRowBuysWithMoneyThenATicketThenAVideo) {
    WalkToTheDesk();
    RunFrames(20);
    UpgradeButton* row = Row("Stacking");
    ASSERT_NE(row, nullptr);
    UpgradeData* stacking = row->GetUpgradeData();
    const int32_t level = stacking->GetLevel();
    const std::string path = "Screens/DeskView/UpgradePanel/Lines/Upgrade_Stacking/Button";

    // No money, no ticket, no video: the video look greyed, waiting for one.
    EXPECT_FALSE(row->m_Button->IsInteractable());
    EXPECT_TRUE(Shown(row->m_RVVideoContainer));
    EXPECT_TRUE(Shown(row->m_RVLoadingGo));
    EXPECT_EQ(row->m_ButtonImage->GetSprite(), row->m_NoRVSprite.Get());
    EXPECT_EQ(Text(row->m_CurrentValueText), stacking->GetCurrentValueFormated());
    EXPECT_EQ(Text(row->m_NewValueText), stacking->GetNextValueFormated());
    EXPECT_TRUE(Shown(row->m_ValueArrowGo));

    // Money for the next level: the buy look with its price; a tap pays it.
    const int32_t price = stacking->GetNextPrice();
    Give("Money", price + 5);
    EXPECT_TRUE(row->m_CanBuy);
    EXPECT_TRUE(row->m_Button->IsInteractable());
    EXPECT_EQ(row->m_ButtonImage->GetSprite(), row->m_BuyableSprite.Get());
    EXPECT_FALSE(Shown(row->m_RVVideoContainer));
    ASSERT_NE(row->m_Line.Get(), nullptr);
    EXPECT_TRUE(row->m_Line->GetGameObject()->ActiveSelf());
    EXPECT_EQ(Text(row->m_Line->m_CountText), std::to_string(price));
    Tap(path);
    EXPECT_EQ(stacking->GetLevel(), level + 1);
    EXPECT_EQ(Count("Money"), 5);
    EXPECT_EQ(m_Stack->m_MaxCapacity, static_cast<int32_t>(stacking->GetValue()));
    EXPECT_EQ(Text(row->m_Line->m_CountText), std::to_string(stacking->GetNextPrice()));  // the next price

    // Short of money with a ticket: the ticket look, no price; a tap spends the ticket.
    Give("RVTicket", 1);
    // The 5 left over do not cover the next price, so the ticket takes over.
    EXPECT_FALSE(row->m_CanBuy);
    EXPECT_TRUE(Shown(row->m_RVTicketContainer));
    EXPECT_FALSE(Shown(row->m_RVVideoContainer));
    EXPECT_FALSE(row->m_Line->GetGameObject()->ActiveSelf());
    EXPECT_EQ(row->m_ButtonImage->GetSprite(), row->m_RVTicketSprite.Get());
    EXPECT_TRUE(row->m_Button->IsInteractable());
    Tap(path);
    EXPECT_EQ(stacking->GetLevel(), level + 1);
    // A level gained by ticket is counted apart from the bought ones: GetLevel stays at level + 1,
    // and only the total with bonus rises to level + 2.
    EXPECT_EQ(stacking->GetLevelWithBonus(), level + 2);
    EXPECT_EQ(Count("RVTicket"), 0);
    EXPECT_TRUE(m_Log.Contains("DeskUpgrade_Stacking"));

    // Neither: a video, suggested once while the row stays in that state.
    m_Ads.Rewarded->SetAvailable(true);
    RunFrames(120);
    EXPECT_TRUE(row->m_Button->IsInteractable());
    EXPECT_EQ(row->m_ButtonImage->GetSprite(), row->m_RVSprite.Get());
    EXPECT_FALSE(Shown(row->m_RVLoadingGo));
    EXPECT_EQ(Suggestions("DeskUpgrade_Stacking"), 1u);
    // Two different triggers, a direct refresh and a change in the bag. Neither may log the
    // suggestion again while the row's state is the same.
    m_Upgrades->RefreshUpgradeRows();
    Give("Stone", 1);
    EXPECT_EQ(Suggestions("DeskUpgrade_Stacking"), 1u);
    // A refused video changes nothing; a watched one gives a level.
    Tap(path);
    ASSERT_EQ(m_Ads.Rewarded->m_Shows.size(), 1u);
    EXPECT_EQ(m_Ads.Rewarded->m_Shows[0], "DeskUpgrade_Stacking");
    m_Ads.Rewarded->Fail();
    RunFrames(2);
    EXPECT_EQ(stacking->GetLevelWithBonus(), level + 2);
    Tap(path);
    // The refused video is still in the list of shows, so the second attempt makes two.
    ASSERT_EQ(m_Ads.Rewarded->m_Shows.size(), 2u);
    m_Ads.Rewarded->Complete();
    RunFrames(2);
    EXPECT_EQ(stacking->GetLevelWithBonus(), level + 3);
    EXPECT_EQ(m_Stack->m_MaxCapacity, static_cast<int32_t>(stacking->GetValue()));

    // Leaving the video state and coming back to it suggests the video again.
    const size_t before = Suggestions("DeskUpgrade_Stacking");
    Give("Money", stacking->GetNextPrice());
    EXPECT_TRUE(row->m_CanBuy);
    // Spending everything drops the row from the buy look back to the video look. That change of
    // state, not the redraw, is what brings a new suggestion.
    m_Stack->SpendCurrency(Data("Money"), Count("Money"));
    EXPECT_EQ(Suggestions("DeskUpgrade_Stacking"), before + 1);
}

// Uses m_CanBuy as the sign of a redraw: it keeps its old value as long as the row is not drawn,
// even when the bag could pay.
TEST_F(DeskScreenTest, TheRowsAreLeftAsTheyAreWhileTheUpgradesAreOutOfSight) {
    WalkToTheDesk();
    RunFrames(20);
    UpgradeButton* row = Row("Stacking");
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->m_CanBuy);
    // On the sell panel, then with the desk closed, a richer bag redraws nothing.
    Tap("Screens/DeskView/ShopTab");
    Give("Money", 5000);
    EXPECT_FALSE(row->m_CanBuy);
    Tap("Screens/DeskView/ShopPanel/CloseButton");
    RunFrames(20);
    // Even a refresh asked for directly is ignored while the desk is closed.
    m_Desk->RefreshUpgrades(true);
    EXPECT_FALSE(row->m_CanBuy);
    // The upgrade panel, once up, draws them.
    WalkToTheDesk();
    // The money has not changed since the 5000 were given, so only the drawing on opening can have
    // turned this true.
    EXPECT_TRUE(row->m_CanBuy);
}

// Raises the bonus events by hand, without an ad or a purchase, and records what the desk manager
// announces in return.
TEST_F(DeskScreenTest, TheBagAndToolBonusesRaiseTheirProgressionsAndAMaxedRowOnlyShowsItsValue) {
    WalkToTheDesk();
    RunFrames(20);
    UpgradeData* grinding = m_Upgrades->FindUpgrade("Grinding");
    UpgradeData* stacking = m_Upgrades->FindUpgrade("Stacking");
    ASSERT_TRUE(grinding && stacking);
    // Without this, the check for the maximum after the tool bonus would prove nothing.
    ASSERT_FALSE(grinding->IsMax());
    std::vector<std::string> heard;
    // The lambda refers to heard, which is declared before the subscription and so outlives it.
    engine::Subscription listener = m_Upgrades->onUpgrade.Subscribe(
        [&heard](UpgradeData* _Data, int32_t _Level, float, bool _IsInit) {
            heard.push_back(_Data->m_SaveKey + ":" + std::to_string(_Level) + (_IsInit ? ":init" : ""));
        });

    RVBonusData_BagUpgrade bag;
    bag.m_BonusKey = "BagUpgrade";
    bag.m_BonusLevelCount = 2;
    const int32_t bonus = stacking->GetLevelWithBonus();
    BonusManager::Instance()->onBonusActivated.Invoke(nullptr, &bag, {}, true);
    EXPECT_EQ(stacking->GetLevelWithBonus(), bonus + 2);
    EXPECT_EQ(m_Stack->m_MaxCapacity, static_cast<int32_t>(stacking->GetValue()));
    IAPBonusData_BagUpgrade bought;
    bought.m_BonusKey = "BagUpgrade";
    bought.m_BonusLevelCount = 1;
    BonusManager::Instance()->onBonusActivated.Invoke(nullptr, &bought, {}, false);  // whatever the flag
    EXPECT_EQ(stacking->GetLevelWithBonus(), bonus + 3);
    // On a finite bag with fewer levels left than the bonus gives, nothing is added.
    stacking->m_IsInfinite = false;
    // Three bonus levels have been added already, so asking for as many levels as there are steps
    // overshoots the end. The bonus must be refused whole, not cut down to what is left.
    bag.m_BonusLevelCount = static_cast<int32_t>(stacking->m_Steps.size());
    BonusManager::Instance()->onBonusActivated.Invoke(nullptr, &bag, {}, true);
    // Put back at once, since the row and the checks below use the same data.
    stacking->m_IsInfinite = true;
    EXPECT_EQ(stacking->GetLevelWithBonus(), bonus + 3);
    RVBonusData other;
    other.m_BonusKey = "GrindTimed";
    BonusManager::Instance()->onBonusActivated.Invoke(nullptr, &other, {}, true);

    RVBonusData tool;
    tool.m_BonusKey = "ToolMaxOut";
    BonusManager::Instance()->onBonusActivated.Invoke(nullptr, &tool, {}, true);
    EXPECT_TRUE(grinding->IsMax());
    const std::string level = std::to_string(stacking->GetLevel());
    // Three entries for the three bag bonuses, the refused one included, and none for the key that
    // concerns no upgrade. The level told is the bought one, without bonus, so it is the same in
    // all three.
    EXPECT_EQ(heard, (std::vector<std::string>{"Stacking:" + level + ":init", "Stacking:" + level + ":init",
                                               "Stacking:" + level + ":init",
                                               "Grinding:" + std::to_string(grinding->GetLevel()) + ":init"}));

    // At its end the row shows its value alone, centred, and cannot be tapped.
    Give("Money", 10000);
    UpgradeButton* row = Row("Grinding");
    ASSERT_NE(row, nullptr);
    // The purse is full at this point, so a locked button can only come from the row being at its
    // end.
    EXPECT_FALSE(row->m_Button->IsInteractable());
    EXPECT_EQ(row->m_CurrentValueText->Alignment(), engine::UI::TextAlignment::Center);
    EXPECT_EQ(Text(row->m_CurrentValueText), grinding->GetCurrentValueFormated());
    EXPECT_FALSE(Shown(row->m_ValueArrowGo));
    EXPECT_FALSE(row->m_NewValueText->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(Shown(row->m_RVContainer));
    EXPECT_FALSE(row->m_NeedsContainerTr->GetGameObject()->ActiveSelf());
    const int32_t money = Count("Money");
    Tap("Screens/DeskView/UpgradePanel/Lines/Upgrade_Grinding/Button");
    EXPECT_EQ(Count("Money"), money);
}

// Filters the list to one upgrade, points the arrow at it, then restores the full list and checks
// that the arrow still marks the same upgrade.
TEST_F(DeskScreenTest, ATutorialFiltersTheRowsAndPointsAtOneAndTheSellStepPointsAtTheSale) {
    WalkToTheDesk();
    RunFrames(20);
    UpgradeData* speed = m_Upgrades->FindUpgrade("Speed");
    m_Upgrades->FilterUpgrade(speed);
    ASSERT_EQ(m_Desk->m_UpgradeButtons.size(), 1u);
    EXPECT_EQ(m_Desk->GetFirstUpgradeButton()->GetUpgradeData(), speed);
    m_Desk->EnableUpgradeArrow(true, speed);
    Pulse* arrow = m_Desk->GetFirstUpgradeButton()->m_UpgradeArrow.Get();
    EXPECT_TRUE(arrow->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(arrow->IsPulsing());
    // Ends the filter and brings every row back. The arrow was set on the filtered list, so its
    // target has to be remembered apart from the row that showed it.
    m_Upgrades->InitUpgrades();
    EXPECT_EQ(m_Desk->m_UpgradeButtons.size(), m_Upgrades->m_Upgrades.size());
    RunFrames(1);
    m_Upgrades->RefreshUpgradeRows();
    for (const engine::Ref<UpgradeButton>& row : m_Desk->m_UpgradeButtons)
        EXPECT_EQ(row->m_UpgradeArrow->GetGameObject()->ActiveSelf(), row->GetUpgradeData() == speed);
    m_Desk->EnableUpgradeArrow(false, nullptr);
    for (const engine::Ref<UpgradeButton>& row : m_Desk->m_UpgradeButtons)
        EXPECT_FALSE(row->m_UpgradeArrow->GetGameObject()->ActiveSelf());

    EXPECT_FALSE(m_Desk->m_SellArrow->GetGameObject()->ActiveSelf());
    // Asked for while the upgrades are in front: the request must hold until the sell tab is
    // opened, where the arrow then pulses.
    m_Desk->EnableSellArrow(true);
    Tap("Screens/DeskView/ShopTab");
    EXPECT_TRUE(m_Desk->m_SellArrow->IsPulsing());
}

}  // namespace
