/*
 * Plays the shop's paths to a sale through real taps on the game's own scene: the HUD button, the
 * offer held back until the desk closes, the timed offer after a bubble, and the No-Ads purchase.
 * Play loads planet 1, marks the tutorial done and lets the store answer, so each test starts with
 * an initialised shop and an unhindered player. Taps name a UI path and run a few frames, after
 * which the tests compare the views, the player's stack, the save on disk and the shop's pending
 * trigger. A pop-up blocks the player while it shows, so tests also check that the block is
 * released.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Input/ScriptedInput.h"
#include "engine/rendering/Screen.h"
#include "flow/GameManager.h"
#include "framework/Flow/FSMManager.h"
#include "framework/Save/SaveManager.h"
#include "gameplay/missions/Level.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/NeedCurrency.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/PlayerStack.h"
#include "gameplay/world/BubbleSpot.h"
#include "monetisation/Shop/IAPManager.h"
#include "platform/culture/DateTime.h"
#include "platform/store/ScriptablePurchaseStore.h"
#include "support/game/GameSceneFixture.h"
#include "ui/Views/DeskView.h"
#include "ui/Views/IAPPopUpView.h"
#include "ui/Views/ProgressionView.h"
#include "ui/Views/ShopView.h"

namespace {

// The shop of the game's own scene on planet 1, reached through the HUD and bought from by taps.
class ShopPlayTest : public outpost::gametest::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        m_Finger = PhoneTouches();
        // The remote values are made ready before Play loads the scene; no test here changes them.
        RemoteReady();
    }
    // Planet 1 in play with the tutorial done and the phone's store answering.
    void Play() {
        LoadGameScene();
        ASSERT_TRUE(RunUntilPhase(GamePhase::GAME));
        m_Player = SingletonMB<Player>::Instance();
        m_Stack = Equip(m_Player, 200);
        m_Shop = SingletonMB<IAPManager>::Instance();
        ASSERT_NE(m_Shop, nullptr);
        Save()->SetTutoDone(true);
        m_PurchaseStore->CompleteInitialize();
        ASSERT_TRUE(m_Shop->IsInitialized());
        RunFrames(30);
        // Gives up after 900 frames; it ends sooner once nothing blocks the player.
        for (int i = 0; i < 60 * 15 && m_Player->IsBlocked(); ++i) RunFrames(1);
    }
    void Tap(const std::string& _Path) {
        ASSERT_TRUE(m_Finger->Tap(_Path)) << _Path;
        RunFrames(4);
    }
    // False both when the view does not exist and when it is hidden, so it can be polled at any
    // moment.
    bool PopUpShown() const { return IAPPopUpView::Instance() && IAPPopUpView::Instance()->IsVisible(); }
    void MoveTo(engine::Vector3 _Position) {
        m_Player->ChangeState(Player::State::RUN);
        RunFrames(1, 0.001);
        m_Player->GetTransform()->SetPosition(_Position);
        RunFrames(2);
    }

    std::shared_ptr<engine::ScriptedInput> m_Finger;
    IAPManager* m_Shop = nullptr;
};

}  // namespace

TEST_F(ShopPlayTest, TheHudsShopButtonOpensTheShopAndAPackBoughtByTapsReachesTheStackAndTheSave) {
    Play();
    ShopView* shop = ShopView::Instance();
    ASSERT_NE(shop, nullptr);
    EXPECT_FALSE(shop->IsVisible());
    Tap("Screens/ProgressionView/ShopButton");
    ASSERT_TRUE(shop->IsVisible());
    RunFrames(30);  // faded in
    // Prices from the store, and the daily reward ready on a fresh install.
    EXPECT_EQ(shop->m_MoneyPacks[0]->PriceText(), "$1.99");
    EXPECT_TRUE(shop->m_DailyRewardClaimButton->Interactable());

    // Both later checks count from this one figure: 1000 from the pack, then 1100 once the daily
    // reward has added its 100.
    const int32_t money = m_Stack->GetCurrencyCount(Data("Money"));
    Tap("Screens/ShopView/MoneyPack_0/BuyButton");
    EXPECT_EQ(m_Stack->GetCurrencyCount(Data("Money")), money + 1000);
    EXPECT_EQ(m_PurchaseStore->ConfirmedTransactions().size(), 1u);
    EXPECT_EQ(OnDisk("Save/Player.es3", "IAP_money_pack_1_Bought"), platform::SaveValue(true));
    EXPECT_EQ(OnDisk("Save/Player.es3", "IAPTakenCount"), platform::SaveValue(int32_t{1}));

    // The daily reward: 100 money on the first day, then the button waits for tomorrow.
    Tap("Screens/ShopView/ClaimButton");
    EXPECT_EQ(m_Stack->GetCurrencyCount(Data("Money")), money + 1100);
    EXPECT_FALSE(shop->m_DailyRewardClaimButton->Interactable());
    EXPECT_EQ(shop->m_DailyRewardTimerText->GetText(), "24:00:00");

    Tap("Screens/ShopView/CloseButton");
    RunFrames(30);
    EXPECT_FALSE(shop->IsVisible());
}

TEST_F(ShopPlayTest, TheDesksPendingOfferShowsOnceTheDeskHasClosed) {
    Play();
    DeskView* desk = DeskView::Instance();
    ASSERT_NE(desk, nullptr);
    m_Player->EnableDesk(true, true);
    RunFrames(30);
    ASSERT_TRUE(desk->IsVisible());
    // Four seconds with the desk open show that the offer is being held back and is not merely
    // slow to arrive.
    Seconds(4.0);
    EXPECT_FALSE(PopUpShown());
    Tap("Screens/DeskView/ShopPanel/CloseButton");
    // Right after the tap the desk may still be fading out, so either view may be visible, but
    // never both together.
    EXPECT_FALSE(desk->IsVisible() && PopUpShown());
    ASSERT_TRUE(RunUntil([&] { return PopUpShown(); }, 5.0));
    RunFrames(30);
    EXPECT_FALSE(desk->IsVisible());
    // The trigger keeps its name for as long as the pop-up is up and returns to "None" only when
    // it is closed, as the last check shows.
    EXPECT_EQ(m_Shop->PendingPopUpTrigger(), "CloseBag");
    EXPECT_TRUE(m_Player->IsBlocked());
    // This planet's starter pack comes first.
    EXPECT_TRUE(IAPPopUpView::Instance()->m_StarterPack->GetGameObject()->ActiveSelf());
    Tap("Screens/IAPPopUpView/CloseButton");
    EXPECT_FALSE(m_Shop->IsDisplayingPopUp());
    EXPECT_FALSE(m_Player->IsBlocked());
    EXPECT_EQ(m_Shop->PendingPopUpTrigger(), "None");
}

TEST_F(ShopPlayTest, UnlockingABubbleBringsATimedOfferOnceTheBubbleHasGrown) {
    Play();
    BubbleSpot* east = nullptr;
    // The bubble is picked by its object's name, and the assertion below catches a level in which
    // that name is missing.
    for (BubbleSpot* spot : Game()->GetLevel()->GetGameObject()->GetComponentsInChildren<BubbleSpot>(true))
        if (spot->GetGameObject()->Name() == "EastCloseBubble") east = spot;
    ASSERT_NE(east, nullptr);
    m_Stack->GiveCurrency(Data("Wood"), 80);
    // Standing on the need's position is what pays the wood in, and the bubble inflates once its
    // need is met.
    MoveTo(east->GetNeedCurrency()->GetTransform()->Position());
    ASSERT_TRUE(RunUntil([&] { return east->IsInflated(); }, 10.0));
    // The player walks off the need before the wait, so the offer has to come without them
    // standing at the bubble.
    MoveTo({-3.0f, 0.0f, 0.0f});
    ASSERT_TRUE(RunUntil([&] { return PopUpShown(); }, 10.0));
    RunFrames(30);
    EXPECT_EQ(m_Shop->PendingPopUpTrigger(), "UnlockBubble");
    EXPECT_EQ(Save()->GetNbPopUpDisplayedNb("StarterPack"), 1);
    // Bought from the pop-up: it closes without its close action, and nothing stays held.
    Tap("Screens/IAPPopUpView/StarterPack/BuyButton");
    // Fails only if all three hold at once, so a pop-up that is still fading out after the tap is
    // accepted. The shop's own state must already be clear, which the next line checks by itself.
    EXPECT_FALSE(PopUpShown() && IAPPopUpView::Instance()->m_StarterPack->GetGameObject()->ActiveSelf() &&
                 m_Shop->IsDisplayingPopUp());
    EXPECT_FALSE(m_Shop->IsDisplayingPopUp());
    EXPECT_FALSE(m_Player->IsBlocked());
    EXPECT_TRUE(IAPManager::IsNoAdsBought());  // the starter pack carries No-Ads
    // A lower bound, because the money held before the purchase was not recorded.
    EXPECT_GE(m_Stack->GetCurrencyCount(Data("Money")), 2000);
}

TEST_F(ShopPlayTest, BuyingNoAdsSwapsTheNoAdsSlotsAndHidesItsEntriesForGood) {
    Play();
    ShopView* shop = ShopView::Instance();
    ProgressionView* hud = ProgressionView::Instance();
    EXPECT_TRUE(hud->m_NoAdsButton->GetGameObject()->ActiveSelf());
    // Records what the slot sells before the purchase, so that the later check proves a swap and
    // not just the slot's starting content.
    EXPECT_EQ(shop->m_RVTicketsPacks[2]->GetData()->m_BundleID, "rv_tickets_40");
    Tap("Screens/ProgressionView/ShopButton");
    RunFrames(30);
    Tap("Screens/ShopView/NoAdsPack/BuyButton");
    EXPECT_TRUE(IAPManager::IsNoAdsBought());
    EXPECT_FALSE(shop->m_NoAdsPack->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(hud->m_NoAdsButton->GetGameObject()->ActiveSelf());
    // Ticket slot 2 and money slots 3 and 4 sell their No-Ads variants.
    EXPECT_EQ(shop->m_RVTicketsPacks[2]->GetData()->m_BundleID, "rv_tickets_20_noads");
    EXPECT_EQ(shop->m_MoneyPacks[3]->GetData()->m_BundleID, "money_pack_noads_1");
    EXPECT_EQ(shop->m_MoneyPacks[4]->GetData()->m_BundleID, "money_pack_noads_2");
    // The starter pack no longer shows its No-Ads part.
    EXPECT_FALSE(shop->m_StarterPack->FindSpot("NoAds")->IsActive());
    // The No-Ads offer no longer takes an interstitial's place.
    EXPECT_FALSE(m_Shop->TryToDisplayNoAdsPopup("Interstitial", [] {}));
}
