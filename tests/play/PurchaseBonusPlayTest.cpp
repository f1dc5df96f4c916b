// Purchase bonuses and the daily video limit on planet 1 of the game's own scene: a purchase
// pickup sells its pack through the shop and the phone's store, a video pickup at the day's
// limit offers the hard-currency packs, and the VIP shows in the bonuses' rules.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/Input/ScriptedInput.h"
#include "engine/Instantiate.h"
#include "engine/Object.h"
#include "engine/ObjectRegistry.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "engine/UI/Text.h"
#include "engine/rendering/Screen.h"
#include "framework/Flow/FSMManager.h"
#include "framework/Save/SaveManager.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/PlayerStack.h"
#include "monetisation/Bonus/Bonus.h"
#include "monetisation/Bonus/BonusData.h"
#include "monetisation/Bonus/BonusSpot.h"
#include "monetisation/Bonus/IAPBonus.h"
#include "monetisation/Shop/IAPData.h"
#include "monetisation/Shop/IAPManager.h"
#include "platform/culture/DateTime.h"
#include "platform/store/ScriptablePurchaseStore.h"
#include "support/game/GameSceneFixture.h"
#include "support/sdk/ScriptedAds.h"
#include "ui/Views/IAPPopUpView.h"
#include "ui/World/IAPButtonUI.h"

using engine::Vector3;

namespace {

// Play must run first in each test, because it fills m_Player, m_Stack and m_Shop, which the other
// helpers dereference. The purchase store stays unanswered until ShopReady, so a test can also
// look at pickups and spots while there is no shop yet.
class PurchaseBonusPlayTest : public outpost::gametest::GameSceneTest {
protected:
    // The adverts and the scripted finger are installed before any scene is loaded, which happens
    // only in Play, so the scene's objects find them in place from their first frame.
    void SetUp() override {
        GameSceneTest::SetUp();
        engine::Screen::SetResolution(1080, 1920);
        m_Ads.Install();
        m_Finger = engine::ScriptedInput::Install();
    }
    // The advert script and the screen settings are global rather than owned by the fixture, so
    // they are put back here before the base class tears down; otherwise they would carry over
    // into the next test.
    void TearDown() override {
        Nuvio::Sdk::Testing::ScriptedAds::Uninstall();
        engine::Screen::ResetSettings();
        GameSceneTest::TearDown();
    }
    // Planet 1 in play after the tutorial; the store answers when the test says so.
    void Play(const std::string& _Remote = "{}") {
        // The remote values go in before the scene loads, so a test's JSON such as
        // {"RV_DAILY_LIMIT":3} is already in force when the scene's objects start.
        RemoteReady(_Remote);
        LoadGameScene();
        ASSERT_TRUE(RunUntilPhase(GamePhase::GAME));
        Save()->SetTutoDone(true);
        m_Player = SingletonMB<Player>::Instance();
        m_Stack = Equip(m_Player, 200);
        m_Shop = SingletonMB<IAPManager>::Instance();
        ASSERT_TRUE(m_Player && m_Shop);
        RunFrames(30);
        // Waits at most 900 frames and stops at the first one on which nothing holds the player,
        // since a blocked player would disturb the moves and taps that follow.
        for (int i = 0; i < 60 * 15 && m_Player->IsBlocked(); ++i) RunFrames(1);
    }
    // Lets the store answer, then runs two frames in which waiting pickups and spots can react to
    // it. Tests call it late on purpose when they check the state before the shop is up.
    void ShopReady() {
        m_PurchaseStore->CompleteInitialize();
        ASSERT_TRUE(m_Shop->IsInitialized());
        RunFrames(2);
    }
    // A pickup of that template, put down next to the astronaut and stepped on.
    template <class T>
    T* StepOnto(const std::string& _Template) {
        auto* tmpl = engine::Resources::Load<engine::Template>(_Template);
        // ASSERT macros need a function that returns void, so a failure is recorded with EXPECT
        // and reported to the caller as a null pointer, which each test then asserts on.
        EXPECT_NE(tmpl, nullptr) << _Template;
        if (!tmpl) return nullptr;
        engine::GameObject* object = engine::Instantiate(tmpl, nullptr, false);
        T* pickup = object ? object->GetComponent<T>() : nullptr;
        EXPECT_NE(pickup, nullptr) << _Template;
        if (!pickup) return nullptr;
        // The pickup is first placed three units away and given two frames there, and only then is
        // the player moved to the same point, so that the player enters a pickup that is already
        // in position.
        const Vector3 at = m_Player->GetTransform()->Position() + Vector3(3.0f, 0.0f, 0.0f);
        pickup->GetTransform()->SetPosition(at);
        RunFrames(2);
        MoveTo(at);
        RunFrames(40);  // the button has faded in
        EXPECT_TRUE(pickup->m_PlayerIsOnBonus);
        return pickup;
    }
    // Builds the slash-separated path that ScriptedInput::Tap takes by walking from the object up
    // to its root and putting each parent's name in front. A Button under Canvas under Pickup
    // grows as "Button", "Canvas/Button", "Pickup/Canvas/Button"; the empty check keeps a trailing
    // slash off the first name.
    static std::string PathOf(engine::GameObject* _Object) {
        std::string path;
        for (engine::Transform* at = _Object->GetTransform(); at; at = at->Parent())
            path = at->GetGameObject()->Name() + (path.empty() ? "" : "/" + path);
        return path;
    }
    // The pickup's m_Button is the world-space button component, and that component's own m_Button
    // is the control to be tapped, hence the two steps.
    void TapButtonOf(Bonus* _Pickup) {
        ASSERT_TRUE(_Pickup->m_Button && _Pickup->m_Button->m_Button);
        ASSERT_TRUE(m_Finger->Tap(PathOf(_Pickup->m_Button->m_Button->GetGameObject())));
        RunFrames(4);
    }
    // The state change gets one very short frame of its own before the position is set, so the
    // player hardly travels in between. The two frames afterwards let the pickup at the new place
    // notice the player.
    void MoveTo(Vector3 _Position) {
        m_Player->ChangeState(Player::State::RUN);
        RunFrames(1, 0.001);
        m_Player->GetTransform()->SetPosition(_Position);
        RunFrames(2);
    }

    Nuvio::Sdk::Testing::ScriptedAds m_Ads;
    std::shared_ptr<engine::ScriptedInput> m_Finger;
    Player* m_Player = nullptr;
    PlayerStack* m_Stack = nullptr;
    IAPManager* m_Shop = nullptr;
};

}  // namespace

TEST_F(PurchaseBonusPlayTest, APurchasePickupWaitsForTheShopThenSellsItsPackOnceAndAOnceOnlyPackNeverReturns) {
    Play();
    auto* data = engine::Resources::Load<IAPBonusData>("Bonuses/IAP_NoMoreTimedBubble");
    ASSERT_NE(data, nullptr);
    ASSERT_NE(data->m_IAPData.Get(), nullptr);
    EXPECT_FALSE(data->CanAppear());  // no shop yet
    // Created straight from its template, so the pickup exists even though CanAppear has just
    // refused the pack. That makes it possible to see one pickup both before and after the shop
    // comes up.
    IAPBonus* pickup = StepOnto<IAPBonus>("Templates/Bonus/IAPBonus_NoMoreTimedBubble");
    ASSERT_NE(pickup, nullptr);
    auto* button = dynamic_cast<IAPButtonUI*>(pickup->m_Button.Get());
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(pickup->m_IsIAPAvailable);
    EXPECT_FALSE(button->m_Button->Interactable());  // the loading look

    // The price is set before the store answers, so it is known by the time the button refreshes.
    // The label must show the store's own text unchanged, comma and euro sign included.
    m_PurchaseStore->SetPrice(data->m_IAPData->m_BundleID, "2,99 €", 2.99);
    ShopReady();
    EXPECT_TRUE(data->CanAppear());
    EXPECT_TRUE(pickup->m_IsIAPAvailable);
    EXPECT_TRUE(button->m_Button->Interactable());
    EXPECT_EQ(button->m_BonusPrice->GetText(), "2,99 €");
    EXPECT_TRUE(IAPManager::HasTimedBubble());

    // The sale destroys the pickup, so the raw pointer must not be used after the tap. The Ref can
    // still be asked, and turns false once the object is gone.
    engine::Ref<IAPBonus> ref(pickup);
    TapButtonOf(pickup);
    RunFrames(60);
    EXPECT_FALSE(IAPManager::HasTimedBubble());  // what the pack gives
    EXPECT_EQ(m_PurchaseStore->ConfirmedTransactions().size(), 1u);
    EXPECT_EQ(OnDisk("Save/Player.es3", "IAP_bonus_no_timed_bubble_Bought"), platform::SaveValue(true));
    EXPECT_FALSE(ref);  // bought: gone
    EXPECT_FALSE(data->CanAppear());  // a once-only pack is never offered again
}

TEST_F(PurchaseBonusPlayTest, ARepeatablePackStaysOnOfferAfterItWasBought) {
    Play();
    ShopReady();
    auto* data = engine::Resources::Load<IAPBonusData>("Bonuses/IAP_MachineCapacity");
    ASSERT_NE(data, nullptr);
    IAPBonus* pickup = StepOnto<IAPBonus>("Templates/Bonus/IAPBonus_MachineCapacity");
    ASSERT_NE(pickup, nullptr);
    // The title carries the value of the pack's first reward.
    auto* button = dynamic_cast<IAPButtonUI*>(pickup->m_Button.Get());
    EXPECT_EQ(button->m_Title->GetText(), "+10 machine room");
    // Read before the tap so that the check below measures the gain alone: the 10 promised in the
    // title must be exactly what the save receives.
    const int32_t capacity = Save()->GetMachineCapacityOffset();
    TapButtonOf(pickup);
    RunFrames(60);
    EXPECT_EQ(Save()->GetMachineCapacityOffset(), capacity + 10);
    EXPECT_EQ(m_PurchaseStore->ConfirmedTransactions().size(), 1u);
    EXPECT_TRUE(data->CanAppear());
}

TEST_F(PurchaseBonusPlayTest, AtTheDailyVideoLimitAVideoPickupOffersTheHardCurrencyPacksInsteadOfAnAdvert) {
    // An advert is ready to play, so the empty m_Shows further down proves that the daily limit
    // held it back and not a lack of adverts.
    m_Ads.Rewarded->SetAvailable(true);
    Play(R"({"RV_DAILY_LIMIT":3})");
    ShopReady();
    m_Stack->SpendCurrency(Data("RVTicket"), m_Stack->GetCurrencyCount(Data("RVTicket")));  // no ticket to spend
    // Dating the count to now makes the three videos count as today's. With the remote limit at 3,
    // three taken leaves none.
    Save()->SetDailyRVDate(platform::DateTime::Now());
    Save()->SetDailyRVTakenCount(3);
    Bonus* pickup = StepOnto<Bonus>("Templates/Bonus/RVBonus_Production");
    ASSERT_NE(pickup, nullptr);
    TapButtonOf(pickup);
    IAPPopUpView* offer = IAPPopUpView::Instance();
    ASSERT_TRUE(offer->IsVisible());
    EXPECT_TRUE(offer->m_HCPopup->ActiveSelf());
    // Asks for the shop's own block, whereas the last check of the test asks for any block:
    // closing the offer has to release this one and leave no other behind.
    EXPECT_TRUE(m_Player->IsBlockedBy(IAPManager::c_BlockOwner));
    EXPECT_TRUE(m_Ads.Rewarded->m_Shows.empty());
    RunFrames(30);
    ASSERT_TRUE(m_Finger->Tap("Screens/IAPPopUpView/CloseButton"));
    RunFrames(30);
    EXPECT_FALSE(offer->IsVisible());
    EXPECT_FALSE(m_Player->IsBlocked());
}

TEST_F(PurchaseBonusPlayTest, TheVIPBoughtThroughTheShopCountsAsOwnedForTheBonuses) {
    Play();
    ShopReady();
    auto* bag = engine::Resources::Load<RVBonusData_BagTimed>("Bonuses/GoldenBag");
    ASSERT_NE(bag, nullptr);
    EXPECT_FALSE(BonusData::IsSubscriptionOwned());
    // The same bag is asked before and after the purchase, so the later refusal can only come from
    // the subscription.
    EXPECT_TRUE(bag->CanAppear());
    m_Shop->TryToBuy(m_Shop->m_SubscribePackData.Get());
    RunFrames(10);
    EXPECT_TRUE(m_Shop->IsSubscribed());
    EXPECT_TRUE(BonusData::IsSubscriptionOwned());
    EXPECT_FALSE(bag->CanAppear());  // no timed bag for a subscriber
}

// A purchase spot placed before the shop is up creates its pickup once the shop comes up; its
// pack bought takes the pickup away until the spot's delay has run.
TEST_F(PurchaseBonusPlayTest, APurchaseSpotWaitsForTheShopAndAfterASaleForItsDelay) {
    Play(R"({"RV_SPOT_DELAY":5.0})");
    IAPBonusSpot* spot;
    {
        // The spot is configured inside the batch's scope, so its flag and data are set before it
        // wakes at the closing brace. The pointer is declared outside because the checks below
        // still need it.
        engine::AwakeBatch batch;
        engine::GameObject* object = engine::GameObject::Create("CapacitySpot");
        object->GetTransform()->SetPosition(m_Player->GetTransform()->Position() + Vector3(3.0f, 0.0f, 0.0f));
        spot = object->AddComponent<IAPBonusSpot>();
        spot->m_NeedToBeRevived = false;
        spot->m_Data = engine::Resources::Load<IAPBonusData>("Bonuses/IAP_MachineCapacity");
    }
    RunFrames(5);
    EXPECT_EQ(spot->GetBonus(), nullptr);  // no shop, no pickup
    ShopReady();
    // The spot has made its pickup within the two frames that ShopReady runs.
    ASSERT_NE(spot->GetBonus(), nullptr);
    auto* pickup = dynamic_cast<IAPBonus*>(spot->GetBonus());
    ASSERT_NE(pickup, nullptr);
    EXPECT_TRUE(pickup->m_OnSpot);
    // The spot owns this pickup and chose its place, so the player is moved to it directly, with
    // the same 40 frames as in StepOnto for the button to fade in.
    MoveTo(pickup->GetTransform()->Position());
    RunFrames(40);
    TapButtonOf(pickup);
    RunFrames(60);
    EXPECT_EQ(m_PurchaseStore->ConfirmedTransactions().size(), 1u);
    EXPECT_EQ(spot->GetBonus(), nullptr);
    EXPECT_TRUE(spot->m_IsWaiting);
    // At 60 frames a second this is six seconds, which outlasts the 5.0 second delay set through
    // RV_SPOT_DELAY.
    RunFrames(6 * 60);
    EXPECT_NE(spot->GetBonus(), nullptr);  // a repeatable pack: on offer again
}

// Buying the VIP takes the hoverboard spot's pickup away for good.
TEST_F(PurchaseBonusPlayTest, BuyingTheVIPTakesTheHoverboardPickupAway) {
    Play();
    ShopReady();
    BonusSpot_Hoverboard* spot;
    {
        engine::AwakeBatch batch;
        engine::GameObject* object = engine::GameObject::Create("HoverboardSpot");
        object->GetTransform()->SetPosition(m_Player->GetTransform()->Position() + Vector3(-3.0f, 0.0f, 0.0f));
        spot = object->AddComponent<BonusSpot_Hoverboard>();
        spot->m_NeedToBeRevived = false;
        spot->m_Data = engine::Resources::Load<BonusData>("Bonuses/Hoverboard");
    }
    RunFrames(5);
    ASSERT_NE(spot->GetBonus(), nullptr);
    // Held as a Ref because the purchase destroys the pickup; the spot's empty slot and the dead
    // reference are checked separately.
    engine::Ref<Bonus> pickup(spot->GetBonus());
    m_Shop->TryToBuy(m_Shop->m_SubscribePackData.Get());
    RunFrames(60);
    ASSERT_TRUE(m_Shop->IsSubscribed());
    EXPECT_EQ(spot->GetBonus(), nullptr);
    EXPECT_FALSE(pickup);
    // This is the difference from an ordinary sale, after which the spot waits out its delay: here
    // no delay is running that would bring the pickup back.
    EXPECT_FALSE(spot->m_IsWaiting);
}
