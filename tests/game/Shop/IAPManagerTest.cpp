/*
 * Runs the shop manager against a scripted store, a save on a test disk and a clock the tests can
 * move. The fixture builds packs with known rewards, CreateShop wires them into a manager, and
 * LoadShop fires the loading phase that makes it fetch and match the store's products. From there
 * a purchase goes from TryToBuy to the store and comes back as a record, which is granted, saved
 * and then confirmed. Tests choose the outcome or the thread of the store's answer and read the
 * result from the save, mainly as machine capacity. Offers, the daily reward and VIP catch-up are
 * driven by moving the clock and running frames.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/ObjectRegistry.h"
#include "framework/Flow/FSMManager.h"
#include "framework/Save/SaveManager.h"
#include "monetisation/Shop/DailyRewardData.h"
#include "monetisation/Shop/IAPData.h"
#include "monetisation/Shop/IAPManager.h"
#include "monetisation/Shop/ProcGoldenPackPopUp.h"
#include "gameplay/missions/GoalStep_AssignWorker.h"
#include "gameplay/missions/GoalStep_GetFreeReward.h"
#include "gameplay/missions/Level.h"
#include "platform/culture/DateTime.h"
#include "platform/store/ScriptablePurchaseStore.h"
#include "support/game/GameTestFixture.h"

using platform::DateTime;
using platform::ScriptablePurchaseStore;
using platform::StoreProduct;
using platform::TimeSpan;

namespace {

// A subscription reward that counts its grants.
class CountingReward : public ShopReward_Subscription {
public:
    int32_t m_Given = 0;
    void GiveReward() override { ++m_Given; }
};

// A pack whose rewards raise the planet's machine capacity by a known value.
std::unique_ptr<IAPData_Single> Pack(const std::string& _Id, std::vector<std::unique_ptr<ShopReward>>& _Owned,
                                     int32_t _Capacity) {
    // The pack refers to its reward by raw pointer, so _Owned has to outlive the pack.
    auto pack = std::make_unique<IAPData_Single>();
    pack->m_BundleID = _Id;
    pack->m_IAPNameForTracker = _Id;
    auto reward = std::make_unique<ShopReward_MachineCapacity>();
    reward->m_CapacityUpgradeValue = _Capacity;
    // The raw pointer must be taken before the move below, which leaves `reward` null. The object
    // itself stays at the same address.
    pack->m_Rewards.push_back(reward.get());
    _Owned.push_back(std::move(reward));
    return pack;
}

// Each pack's capacity has its own size, so a total tells which packs were granted: 110 means
// gems_1 and gems_10, once each. The daily rewards use thousands for the same reason.
class IAPManagerTest : public outpost::gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        m_Store = std::make_shared<ScriptablePurchaseStore>();
        // The scripted store becomes the shared instance before any shop is created, so the
        // managers in these tests talk to it.
        platform::PurchaseStore::SetInstance(m_Store);
        m_Save = CreateSaveManager();
        m_Starter = Pack("starter_1", m_Rewards, 1);
        m_NoAds = Pack("noads_1", m_Rewards, 0);
        m_Gems1 = Pack("gems_1", m_Rewards, 10);
        m_Gems10 = Pack("gems_10", m_Rewards, 100);
        m_Golden = Pack("golden", m_Rewards, 5);
        // The golden offer's duration is in minutes.
        m_Golden->m_Duration = 30.0f;
        m_Vip = std::make_unique<IAPData_Subscription>();
        m_Vip->m_IAPNameForTracker = "VIP";
        // The subscription sells three products, each pairing a length in days with an id.
        // Together with the five single packs the shop expects eight products from the store.
        m_Vip->m_SubData = {{7, "vip_week"}, {30, "vip_month"}, {365, "vip_year"}};
        m_Daily = std::make_unique<CountingReward>();
        m_Daily->m_IsRewardDaily = true;
        m_Once = std::make_unique<CountingReward>();
        // One reward repeats daily and the other doesn't, so the two counters show separately what
        // a catch-up hands out.
        m_Vip->m_Rewards = {m_Daily.get(), m_Once.get()};
        m_DailyData = std::make_unique<DailyRewardData>();
        for (int i = 0; i < 3; ++i) {
            auto reward = std::make_unique<ShopReward_MachineCapacity>();
            reward->m_CapacityUpgradeValue = 1000 * (i + 1);
            m_DailyData->m_Rewards.push_back(reward.get());
            m_Rewards.push_back(std::move(reward));
        }
    }
    void TearDown() override {
        // The shared instance outlives a single test, so it is cleared here before the base
        // fixture is taken down.
        platform::PurchaseStore::SetInstance(nullptr);
        GameTest::TearDown();
    }

    IAPManager* CreateShop() {
        IAPManager* shop;
        {
            // The batch holds back the component's wake-up until this scope closes, by which time
            // the packs and settings are assigned. Without it the manager would wake with empty
            // fields.
            engine::AwakeBatch batch;
            shop = engine::GameObject::Create("IAPManager")->AddComponent<IAPManager>();
            shop->m_StarterPacks = {m_Starter.get()};
            shop->m_NoAdsPacks = {m_NoAds.get()};
            shop->m_RVTicketsPacks = {m_Gems1.get(), m_Gems10.get()};
            shop->m_SubscribePackData = m_Vip.get();
            shop->m_GoldenPack = m_Golden.get();
            shop->m_DailyRewardData = m_DailyData.get();
            // A chosen offer waits one second before it is displayed, which is why the offer tests
            // run for two seconds before looking.
            shop->m_DelayToShowStarterPackPopUp = 1.0f;
        }
        return shop;
    }
    // With the store's default delivery the whole fetch finishes inside Invoke, so the shop can be
    // checked right after this returns. The event is static and reaches every manager still
    // subscribed, so a test that loads several shops must get rid of the previous one first.
    IAPManager* LoadShop() {
        IAPManager* shop = CreateShop();
        FSMManager::onGamePhaseChanged.Invoke(GamePhase::INITIALIZE, GamePhase::LOADING);
        return shop;
    }
    // Reads through m_Save, so a test that simulates a restart has to replace that pointer before
    // calling this.
    int32_t Capacity() { return m_Save->GetMachineCapacityOffset(); }
    // Packs carry short ids, while the store's products and purchase records carry the prefixed
    // form.
    std::string StoreId(const std::string& _Id) { return ScriptablePurchaseStore::c_StoreIdPrefix + _Id; }

    std::shared_ptr<ScriptablePurchaseStore> m_Store;
    SaveManager* m_Save = nullptr;
    // Declared before the packs and therefore destroyed after them, since members go in reverse
    // order; the packs' raw reward pointers stay valid for as long as the packs exist.
    std::vector<std::unique_ptr<ShopReward>> m_Rewards;
    std::unique_ptr<IAPData_Single> m_Starter, m_NoAds, m_Gems1, m_Gems10, m_Golden;
    std::unique_ptr<IAPData_Subscription> m_Vip;
    std::unique_ptr<CountingReward> m_Daily, m_Once;
    std::unique_ptr<DailyRewardData> m_DailyData;
};

}  // namespace

// ---------------------------------------------------------------------------------------
// Matching and prices

TEST(IAPManagerMatchingTest, PrefersAnExactMatchAndNeverBindsALongerId) {
    auto product = [](std::string _Id) {
        StoreProduct p;
        p.StoreId = std::move(_Id);
        return p;
    };
    struct Case {
        std::vector<std::string> storeIds;
        std::string expected;  // empty: no binding
    };
    // An exact id wins wherever it stands in the list, and next comes an id that ends in
    // ".gems_1". One with a further dotted part, such as ".v2", is taken when nothing better is
    // there. The name must be bounded by dots or by the ends of the id, so neither "gems_10" nor
    // "mygems_1" binds to "gems_1".
    const Case cases[] = {
        {{"com.game.gems_10", "com.game.gems_1"}, "com.game.gems_1"},
        {{"com.game.gems_10"}, ""},
        {{"gems_1", "com.game.gems_1"}, "gems_1"},
        {{"com.game.gems_1", "gems_1"}, "gems_1"},
        {{"com.game.gems_1.v2", "com.game.gems_1"}, "com.game.gems_1"},
        {{"com.game.gems_1.v2"}, "com.game.gems_1.v2"},
        {{"com.game.mygems_1"}, ""},
        {{}, ""},
    };
    for (const Case& c : cases) {
        std::vector<StoreProduct> products;
        for (const auto& id : c.storeIds) products.push_back(product(id));
        const auto matched = IAPManager::MatchProducts({"gems_1"}, products);
        // A missing key is tested first because at() throws on one; no binding then compares as
        // the empty text.
        const std::string bound = matched.count("gems_1") ? matched.at("gems_1").StoreId : "";
        EXPECT_EQ(bound, c.expected) << testing::PrintToString(c.storeIds);
    }
}

TEST_F(IAPManagerTest, MatchesEveryProductAndShowsPricesAndPromotions) {
    // Set before the shop loads, because the manager picks up prices with the products it fetches.
    m_Store->SetPrice("gems_1", "4,99 €", 4.99);
    m_Gems1->m_HasPromo = true;
    m_Gems1->m_Percent = 50;
    IAPManager* shop = LoadShop();
    ASSERT_TRUE(shop->IsInitialized());
    EXPECT_EQ(shop->FindStoreProduct("gems_1")->StoreId, StoreId("gems_1"));
    EXPECT_EQ(shop->FindStoreProduct("gems_10")->StoreId, StoreId("gems_10"));
    EXPECT_EQ(shop->GetPrice("gems_1"), "4,99 €");
    // The promo price is the price before the discount, worked back from the store's number: 4.99
    // / (1 - 0.50) is 9.98. It is formatted by the manager, with a point, while GetPrice hands out
    // the store's own text.
    EXPECT_EQ(shop->GetPromoPrice(m_Gems1.get()), "9.98");
    EXPECT_EQ(shop->GetPromoPrice(m_Gems10.get()), "");
    EXPECT_EQ(shop->LevelStarterPack(), m_Starter.get());
    EXPECT_EQ(shop->LevelNoAdsPack(), m_NoAds.get());

    EXPECT_EQ(shop->GetPrice("unknown"), "Error");
    EXPECT_TRUE(m_Log.Contains("[IAPManager] Couldn't find product with id unknown"));
    m_Gems1->m_Percent = 100;  // a content error, never a division by zero
    EXPECT_EQ(shop->GetPromoPrice(m_Gems1.get()), "");
    EXPECT_TRUE(m_Log.Contains("a promotion needs a percent between 1 and 99"));
}

TEST_F(IAPManagerTest, MissingProductsLeaveTheShopUninitialised) {
    StoreProduct only;
    only.StoreId = StoreId("gems_1");
    m_Store->SetProducts({only});
    IAPManager* shop = LoadShop();
    EXPECT_FALSE(shop->IsInitialized());
    // The shop expects eight products and the store offers one, so seven are missing.
    EXPECT_TRUE(m_Log.Contains("[IAPManager] Missing 7 products, try to fetch them again gems_10 | "));
    EXPECT_TRUE(m_Log.Contains("[IAPManager] Shop init failed due to fetch issue"));
    // The store does sell gems_1, but an uninitialised shop refuses every purchase before it
    // reaches the store.
    shop->TryToBuy(m_Gems1.get());
    EXPECT_EQ(m_Store->CountCalls("Purchase"), 0u);
}

// ---------------------------------------------------------------------------------------
// Purchases

TEST_F(IAPManagerTest, ABoughtPackIsGrantedOnceSavedAndThenConfirmed) {
    IAPManager* shop = LoadShop();
    std::vector<IAPData*> bought;
    engine::Subscription listener = shop->onPackBought.Subscribe([&](IAPData* _Pack) { bought.push_back(_Pack); });
    shop->TryToBuy(m_Gems10.get());
    // The default outcome completes the purchase inside TryToBuy, so no frame is needed before
    // these checks.
    EXPECT_EQ(Capacity(), 100);
    EXPECT_EQ(bought, (std::vector<IAPData*>{m_Gems10.get()}));
    EXPECT_EQ(m_Save->GetIAPTakenCount(), 1);
    EXPECT_EQ(shop->PackTryingToBuy(), nullptr);
    // T1 is the id the scripted store gives its first transaction. The grant is recorded in the
    // save under that id, which lets the same payment be recognised if it is delivered again.
    EXPECT_EQ(m_Store->ConfirmedTransactions(), (std::vector<std::string>{"T1"}));
    // On disk before the store was told.
    EXPECT_EQ(OnDisk("Save/Player.es3", "IAP_Transaction_T1"), platform::SaveValue(true));
    EXPECT_EQ(OnDisk("Save/Player.es3", "IAP_gems_10_Bought"), platform::SaveValue(true));
}

TEST_F(IAPManagerTest, CancelledAndFailedPurchasesGrantNothing) {
    for (auto outcome : {ScriptablePurchaseStore::PurchaseOutcome::Cancel, ScriptablePurchaseStore::PurchaseOutcome::Fail}) {
        IAPManager* shop = LoadShop();
        m_Store->SetPurchaseOutcome(outcome);
        shop->TryToBuy(m_Gems1.get());
        EXPECT_EQ(Capacity(), 0);
        EXPECT_EQ(m_Save->GetIAPTakenCount(), 0);
        EXPECT_EQ(shop->PackTryingToBuy(), nullptr);  // a new purchase may start
        EXPECT_TRUE(m_Log.Contains(", while trying to by product with bundle id : " + StoreId("gems_1")));
        // The old manager has to be gone before the next round's LoadShop fires the static phase
        // event, or two managers would react to it.
        engine::Object::Destroy(shop->GetGameObject());
        Rt().Step(0.02);
    }
}

TEST_F(IAPManagerTest, ADeferredPurchaseGrantsItsOwnPackWhenItCompletes) {
    IAPManager* shop = LoadShop();
    m_Store->SetPurchaseOutcome(ScriptablePurchaseStore::PurchaseOutcome::Defer);
    shop->TryToBuy(m_Gems1.get());
    EXPECT_EQ(Capacity(), 0);
    // A deferral releases the pack being bought, so the player can start another purchase while
    // the payment is pending.
    EXPECT_EQ(shop->PackTryingToBuy(), nullptr);
    // Another purchase is under way when the deferred payment goes through.
    m_Store->SetPurchaseOutcome(ScriptablePurchaseStore::PurchaseOutcome::Manual);
    shop->TryToBuy(m_Gems10.get());
    ASSERT_EQ(shop->PackTryingToBuy(), m_Gems10.get());
    // The late record is matched by its own product id. Granting the remembered pack instead would
    // give 100 here, and clearing that pack would break the gems_10 purchase that is still open.
    m_Store->CompleteDeferred(StoreId("gems_1"));
    EXPECT_EQ(Capacity(), 10);  // gems_1's reward, not the remembered gems_10
    EXPECT_EQ(shop->PackTryingToBuy(), m_Gems10.get());
    m_Store->CompletePurchase(ScriptablePurchaseStore::PurchaseOutcome::Succeed);
    // Both payments are granted by now: 10 from gems_1 and 100 from gems_10.
    EXPECT_EQ(Capacity(), 110);
    EXPECT_EQ(m_Save->GetIAPTakenCount(), 2);
}

TEST_F(IAPManagerTest, APurchasePaidWhileTheGameWasGoneIsRestoredOnceAfterARestart) {
    IAPManager* shop = LoadShop();
    // Manual leaves the purchase open until the test completes it, which gives room to take the
    // scene down in between.
    m_Store->SetPurchaseOutcome(ScriptablePurchaseStore::PurchaseOutcome::Manual);
    shop->TryToBuy(m_Gems10.get());
    // The game is killed; the payment then goes through.
    UnloadScene();
    m_Store->CompletePurchase(ScriptablePurchaseStore::PurchaseOutcome::Succeed);
    // No manager was there to handle the payment, so the store still holds it as unconfirmed. That
    // is what the next start picks up.
    ASSERT_EQ(m_Store->UnconfirmedPurchases().size(), 1u);

    // The first restart grants the pack and confirms it. The second shows that the grant came from
    // the save and wasn't repeated: capacity is still 100, not 200, and the count is still 1.
    for (int restart = 0; restart < 2; ++restart) {
        m_Store->Restart();
        NewStore();
        m_Save = CreateSaveManager();
        LoadShop();
        EXPECT_EQ(Capacity(), 100) << restart;
        EXPECT_EQ(m_Save->GetIAPTakenCount(), 1) << restart;
        UnloadScene();
    }
    EXPECT_TRUE(m_Store->UnconfirmedPurchases().empty());
}

TEST_F(IAPManagerTest, ARecordAlreadyGrantedIsOnlyConfirmed) {
    IAPManager* shop = LoadShop();
    shop->TryToBuy(m_Gems1.get());
    ASSERT_EQ(Capacity(), 10);
    // The store hands the same payment back (it never heard the confirmation).
    m_Store->DeliverPurchase({StoreId("gems_1"), "T1", true, ""});
    EXPECT_EQ(Capacity(), 10);
    // The second delivery must be confirmed again even though it grants nothing, because a store
    // that missed the first confirmation would go on handing the payment back.
    EXPECT_EQ(m_Store->CountCalls("Confirm T1"), 2u);
}

TEST_F(IAPManagerTest, MalformedOrUnknownPurchaseRecordsGrantNothing) {
    LoadShop();
    // The first record has no product id and the second no transaction id, so both count as
    // malformed. The third is well formed but names a product that no pack sells, which is logged
    // separately.
    const platform::StorePurchase records[] = {
        {"", "T9", false, ""},
        {StoreId("gems_1"), "", false, ""},
        {"com.other.coins_1", "T8", false, ""},
    };
    for (const auto& record : records) m_Store->DeliverPurchase(record);
    EXPECT_EQ(Capacity(), 0);
    EXPECT_EQ(m_Save->GetIAPTakenCount(), 0);
    EXPECT_EQ(m_Log.Count("[IAPManager] Malformed purchase record"), 2u);
    EXPECT_TRUE(m_Log.Contains("[IAPManager] No pack sells the product com.other.coins_1"));
}

TEST_F(IAPManagerTest, StoreEventsFromTheStoresThreadRunOnTheMainThread) {
    // Chosen before the shop loads, so that the product fetch is also answered from the store's
    // thread.
    m_Store->SetDelivery(ScriptablePurchaseStore::Delivery::StoreThread);
    IAPManager* shop = LoadShop();
    // Flush waits for the store's thread to hand over its events. They are then queued for the
    // main thread and run in the next step, so the test needs both calls in this order.
    m_Store->Flush();
    EXPECT_FALSE(shop->IsInitialized());  // posted, not yet run
    Rt().Step(0.02);
    ASSERT_TRUE(shop->IsInitialized());
    shop->TryToBuy(m_Gems1.get());
    m_Store->Flush();
    Rt().Step(0.02);
    EXPECT_EQ(Capacity(), 10);
    // Events posted for a manager destroyed meanwhile find it gone.
    shop->TryToBuy(m_Gems10.get());
    m_Store->Flush();
    // The purchase result is already queued when the manager is destroyed. The step below must
    // drop it without touching the dead object, which leaves capacity at 10.
    engine::Object::Destroy(shop->GetGameObject());
    Rt().Step(0.02);
    EXPECT_EQ(Capacity(), 10);
}

// ---------------------------------------------------------------------------------------
// No-Ads, VIP, daily reward

TEST_F(IAPManagerTest, NoAdsTakesAnInterstitialsPlaceUntilOwned) {
    IAPManager* shop = LoadShop();
    int closed = 0;
    // True means the pop-up takes the ad's place, and the callback is kept until it closes so the
    // caller can carry on from there.
    ASSERT_TRUE(shop->TryToDisplayNoAdsPopup("Interstitial", [&] { ++closed; }));
    EXPECT_EQ(shop->PendingPopUpTrigger(), "Interstitial");
    shop->ClosePopUp();
    // A second close finds the callback already used up, so the caller isn't resumed twice.
    shop->ClosePopUp();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(shop->PendingPopUpTrigger(), "None");
    shop->BoughtNoAd();
    EXPECT_TRUE(IAPManager::IsNoAdsBought());
    // Once No-Ads is owned the answer is false and nothing is displayed.
    EXPECT_FALSE(shop->TryToDisplayNoAdsPopup("Interstitial", [] {}));
}

TEST_F(IAPManagerTest, TheVIPCountsAsNoAdsAndCatchesUpItsDailyRewards) {
    m_Save->SetSubscriptionBoughtState("vip_month", true);
    // Stored before LoadShop, since the catch-up happens while the shop loads. Two days and five
    // hours owe two whole daily rewards; the one-time reward is given once, whatever the gap.
    m_Save->SetLastTimeSubRewardGranted(DateTime::Now() - TimeSpan(2, 5, 0, 0));
    IAPManager* shop = LoadShop();
    EXPECT_TRUE(IAPManager::IsNoAdsBought());
    EXPECT_EQ(m_Daily->m_Given, 2);
    EXPECT_EQ(m_Once->m_Given, 1);
    // The stored date moves up to the present rather than by the two days paid out, so the extra
    // five hours aren't carried over. The margin allows for the time the test itself takes.
    EXPECT_LT((DateTime::Now() - m_Save->GetLastTimeSubRewardGranted()).TotalSeconds(), 2.0);
    EXPECT_FALSE(shop->TryToDisplayNoAdsPopup("Interstitial", [] {}));
}

TEST(IAPManagerCatchUpTest, TheDaysOwedAreBounded) {
    const DateTime now(2024, 3, 15, 14, 5, 9);
    struct Case {
        std::string text;
        bool stored;
        int32_t days;
        bool clamped;
    };
    // Part days are dropped, so 23 h 59 min owes nothing. A date in the future gives 0 and not a
    // negative count. More than 31 days is cut to 31 and reported through the flag: 2000 days and
    // the minimum date both end there. A missing or unreadable date owes nothing and isn't
    // reported as clamped.
    const Case cases[] = {
        {(now - TimeSpan(2, 5, 0, 0)).ToString(), true, 2, false},
        {(now - TimeSpan(0, 23, 59, 0)).ToString(), true, 0, false},
        {(now + TimeSpan(3, 0, 0, 0)).ToString(), true, 0, false},  // a clock set back
        {(now - TimeSpan(2000, 0, 0, 0)).ToString(), true, 31, true},
        {DateTime::MinValue().ToString(), true, 31, true},
        {"", false, 0, false},
        {"not a date", true, 0, false},
    };
    for (const Case& c : cases) {
        // Reset for each row, so a true left by an earlier one can't carry over.
        bool clamped = false;
        EXPECT_EQ(IAPManager::SubscriptionDaysOwed(c.text, c.stored, now, 31, clamped), c.days) << c.text;
        EXPECT_EQ(clamped, c.clamped) << c.text;
    }
}

TEST_F(IAPManagerTest, AMissingVIPDateGrantsNoBacklog) {
    m_Save->SetSubscriptionBoughtState("vip_year", true);
    LoadShop();
    // Without a date there is nothing to count days from, so the daily reward isn't back-paid. The
    // one-time reward doesn't depend on the date and is still given.
    EXPECT_EQ(m_Daily->m_Given, 0);
    EXPECT_EQ(m_Once->m_Given, 1);
    EXPECT_TRUE(m_Log.Contains("[IAPManager] The VIP's last daily grant date is missing or unreadable"));
}

TEST_F(IAPManagerTest, TheDailyRewardCycleAcrossDays) {
    IAPManager* shop = LoadShop();
    const DateTime start = DateTime::UtcNow();
    // There are three rewards, so the fourth claim wraps round to the first. The running total
    // goes 1000, 3000, 6000, 7000.
    const int32_t expected[] = {1000, 2000, 3000, 1000};
    int32_t total = 0;
    for (int day = 0; day < 4; ++day) {
        // Each round starts exactly 24 hours after the previous claim, and that is already enough
        // for the next one.
        SetWallClock(start + TimeSpan(day, 0, 0, 0));
        ASSERT_TRUE(shop->IsDailyRewardClaimable()) << day;
        shop->OnClaimDailyReward();
        total += expected[day];
        EXPECT_EQ(Capacity(), total) << day;
        EXPECT_FALSE(shop->IsDailyRewardClaimable());
        shop->OnClaimDailyReward();  // not claimable again the same day
        EXPECT_EQ(Capacity(), total);
        SetWallClock(start + TimeSpan(day, 23, 59, 0));
        EXPECT_FALSE(shop->IsDailyRewardClaimable());
        // One minute is left of the day's 1440, so progress is 1439/1440.
        EXPECT_NEAR(m_DailyData->GetProgression(), 1.0f - 1.0f / (24 * 60), 1e-4);
    }
    // Four claims in a cycle of three leave the index at 4 mod 3, which is 1.
    EXPECT_EQ(m_Save->GetDailyRewardIndex(), 1);
}

TEST_F(IAPManagerTest, ZeroDurationsAndEmptyListsAreContentErrors) {
    m_DailyData->m_Duration = 0.0f;
    m_DailyData->m_Rewards.clear();
    // CreateShop is used without LoadShop so that the pack list can be emptied before the phase
    // event makes the manager read it.
    IAPManager* shop = CreateShop();
    shop->m_NoAdsPacks.clear();
    FSMManager::onGamePhaseChanged.Invoke(GamePhase::INITIALIZE, GamePhase::LOADING);
    EXPECT_TRUE(m_Log.Contains("the time between two claims must be above zero"));
    EXPECT_TRUE(m_Log.Contains("the cycle has no reward"));
    EXPECT_TRUE(m_Log.Contains("[IAPManager] No No-Ads pack"));
    EXPECT_EQ(shop->LevelNoAdsPack(), nullptr);
    EXPECT_FALSE(shop->IsDailyRewardClaimable());
    shop->OnClaimDailyReward();
    EXPECT_EQ(m_DailyData->ClaimReward(), nullptr);
    // With a zero duration progress is reported as complete, so no division by zero takes place.
    EXPECT_EQ(m_DailyData->GetProgression(), 1.0f);
    // With no pack to offer the answer is false, so no pop-up stands in for the ad.
    EXPECT_FALSE(shop->TryToDisplayNoAdsPopup("Interstitial", [] {}));
    m_Golden->m_Duration = 0.0f;
    shop->TryToDisplayGoldenPopUp("Step");
    // A golden offer that would last zero minutes isn't queued at all.
    EXPECT_FALSE(shop->HasPendingOffer());
}

// ---------------------------------------------------------------------------------------
// Offers

TEST_F(IAPManagerTest, OfferCapsLetFiveDisplaysThroughForALimitOfFour) {
    IAPManager* shop = LoadShop();
    const DateTime start = DateTime::UtcNow();
    for (int32_t count = 0; count <= 5; ++count) {
        for (int32_t i = 0; i < count; ++i) m_Save->IncreaseNbPopUpDisplayedNb("Probe");
        // The limit is compared with the displays already made, and a count equal to it still
        // passes: at 4 the fifth display goes through, and at 5 the cap holds. No display date is
        // stored for this name yet, so the 1200 minutes hold nothing back here.
        EXPECT_EQ(shop->PassesCap("Probe", 4, 1200.0), count <= 4) << count;
        m_Save->ResetNbPopUpDisplayedNb("Probe");
    }
    m_Save->SetLastPopUpDateTime(start, "Probe");
    SetWallClock(start + TimeSpan(0, 20, 0, 0));
    EXPECT_FALSE(shop->PassesCap("Probe", 4, 1200.0));  // exactly 1200 minutes: not more
    // The delay must be strictly exceeded. Twenty hours are exactly 1200 minutes and still
    // blocked; one second more passes.
    SetWallClock(start + TimeSpan(0, 20, 0, 1));
    EXPECT_TRUE(shop->PassesCap("Probe", 4, 1200.0));
}

TEST_F(IAPManagerTest, TimedOffersFollowTheirCapsOverADay) {
    m_Save->SetTutoDone(true);
    IAPManager* shop = LoadShop();
    const DateTime start = DateTime::UtcNow();
    shop->SetPendingIAPPopUp("UnlockBubble");
    ASSERT_TRUE(shop->HasPendingOffer());
    // Runs past the one-second delay between choosing an offer and displaying it. The display
    // counter goes up when the pop-up appears.
    Rt().RunFor(2.0);
    EXPECT_TRUE(shop->IsDisplayingPopUp());
    EXPECT_EQ(shop->PendingPopUpTrigger(), "UnlockBubble");
    EXPECT_EQ(m_Save->GetNbPopUpDisplayedNb("StarterPack"), 1);
    shop->ClosePopUp();
    EXPECT_FALSE(shop->IsDisplayingPopUp());
    // "AllPacks" holds the next one for 15 minutes; then the starter pack waits 20 hours
    // and the VIP comes next.
    shop->SetPendingIAPPopUp("ExpendBubble");
    EXPECT_FALSE(shop->HasPendingOffer());
    // At 16 minutes the shared 15-minute hold is over, but the starter pack's own 20 hours aren't.
    // The choice falls to the VIP offer, so its counter rises and the starter pack's stays at 1.
    SetWallClock(start + TimeSpan(0, 0, 16, 0));
    shop->SetPendingIAPPopUp("ExpendBubble");
    Rt().RunFor(2.0);
    EXPECT_EQ(m_Save->GetNbPopUpDisplayedNb("StarterPack"), 1);
    EXPECT_EQ(m_Save->GetNbPopUpDisplayedNb("VIPPack"), 1);
}

TEST_F(IAPManagerTest, APackTakenWhileItsOfferWaitsShowsNothingAndHoldsNoFlag) {
    m_Save->SetTutoDone(true);
    IAPManager* shop = LoadShop();
    shop->SetPendingIAPPopUp("TutoDone");
    // The purchase lands inside the one-second wait, so the pack has to be checked again when the
    // delay ends. The pending flag must drop as well, or the manager would go on reporting an
    // offer that won't appear, and the display counter stays at 0.
    shop->TryToBuy(m_Starter.get());
    Rt().RunFor(2.0);
    EXPECT_FALSE(shop->HasPendingOffer());
    EXPECT_FALSE(shop->IsDisplayingPopUp());
    EXPECT_EQ(m_Save->GetNbPopUpDisplayedNb("StarterPack"), 0);
}

TEST_F(IAPManagerTest, TheGoldenWindowOpensOnceAndRestartsOnTheNextStep) {
    IAPManager* shop = LoadShop();
    const DateTime start = DateTime::UtcNow();
    shop->TryToDisplayGoldenPopUp("Mission3");
    Rt().RunFor(2.0);
    ASSERT_TRUE(shop->IsGoldenOfferAvailable());
    EXPECT_EQ(shop->PendingPopUpTrigger(), "Mission3");
    // The tolerance of 0.1 minutes covers the two seconds that were run before the pop-up was
    // checked.
    EXPECT_NEAR(shop->GetGoldenPackRemainingTime().TotalMinutes(), 30.0, 0.1);
    shop->ClosePopUp();
    SetWallClock(start + TimeSpan(0, 0, 20, 0));
    // Ten minutes are left at this point. A new step during an open window sets it back to the
    // full 30 minutes but queues no second pop-up.
    shop->TryToDisplayGoldenPopUp("Mission4");
    EXPECT_FALSE(shop->HasPendingOffer());
    EXPECT_NEAR(shop->GetGoldenPackRemainingTime().TotalMinutes(), 30.0, 0.1);
    // The restart at minute 20 moved the end to minute 50, so at minute 51 the offer is over.
    SetWallClock(start + TimeSpan(0, 0, 51, 0));
    Rt().RunFor(0.1);
    EXPECT_FALSE(shop->IsGoldenOfferAvailable());
}

TEST_F(IAPManagerTest, TheChosenStepsOpenTheGoldenWindowOnceEach) {
    IAPManager* shop = LoadShop();
    GoalStep* first;
    GoalStep* second;
    {
        // The steps are assigned within the batch, so the component knows which ones to listen to
        // by the time it wakes.
        engine::AwakeBatch batch;
        first = engine::GameObject::Create("Mission4_CollectGold")->AddComponent<GoalStep_AssignWorker>();
        second = engine::GameObject::Create("Mission9_UseTeleporter")->AddComponent<GoalStep_AssignWorker>();
        auto* proc = engine::GameObject::Create("GoldenPackOffer")->AddComponent<ProcGoldenPackPopUp>();
        proc->m_StepsToProc = {first, second};
    }
    first->onStepEnded.Invoke(first);
    Rt().RunFor(2.0);
    ASSERT_TRUE(shop->IsGoldenOfferAvailable());
    // The step's object name is what the offer reports as its trigger.
    EXPECT_EQ(shop->PendingPopUpTrigger(), "Mission4_CollectGold");
    shop->ClosePopUp();
    // The same step again is no longer heard; the next one restarts the window.
    SetWallClock(DateTime::UtcNow() + TimeSpan(0, 0, 10, 0));
    first->onStepEnded.Invoke(first);
    // A repeated end of the first step leaves the window running, so 30 - 10 = 20 minutes remain.
    // Had it still been heard, this would read 30, as it does after the second step.
    EXPECT_NEAR(shop->GetGoldenPackRemainingTime().TotalMinutes(), 20.0, 0.1);
    second->onStepEnded.Invoke(second);
    EXPECT_NEAR(shop->GetGoldenPackRemainingTime().TotalMinutes(), 30.0, 0.1);
    EXPECT_FALSE(shop->HasPendingOffer());
}

// ---------------------------------------------------------------------------------------
// The free-reward mission step

TEST_F(IAPManagerTest, TheFreeRewardStepWaitsForTheClaimOnlyOnceTheTutorialIsDoneAndARewardIsThere) {
    struct Case {
        const char* name;
        bool tutoDone;
        bool shopReady;
        bool claimedToday;
        bool waits;
    };
    // The step waits in the first row alone, where the tutorial is done, the shop is ready and
    // today's reward is unclaimed. In the others no claim could be expected, so the step must
    // complete by itself and not hold up the mission.
    const Case cases[] = {
        {"Claimable", true, true, false, true},
        {"TutorialNotDone", false, true, false, false},
        {"AlreadyClaimedToday", true, true, true, false},
        {"ShopNotInitialised", true, false, false, false},  // last: the store keeps one product
    };
    const DateTime start = DateTime::UtcNow();
    int32_t day = 0;
    for (const Case& c : cases) {
        // The save is shared by all rows, so a new day keeps an earlier claim from making the
        // reward unavailable here.
        SetWallClock(start + TimeSpan(day++, 0, 0, 0));  // a new day: the daily reward is there
        SCOPED_TRACE(c.name);
        m_Save->SetTutoDone(c.tutoDone);
        if (!c.shopReady) {
            StoreProduct only;
            only.StoreId = StoreId("gems_1");
            m_Store->SetProducts({only});
        }
        IAPManager* shop = LoadShop();
        ASSERT_EQ(shop->IsInitialized(), c.shopReady);
        if (c.claimedToday) shop->OnClaimDailyReward();
        Level* level;
        GoalStep_GetFreeReward* step;
        {
            engine::AwakeBatch batch;
            level = engine::GameObject::Create("Planet")->AddComponent<Level>();
            // Reached goals are saved under the object's name, so each row needs its own; with a
            // shared name a later row would find its goal already reached.
            step = engine::GameObject::Create(std::string("Free") + c.name, level->GetTransform())
                       ->AddComponent<GoalStep_GetFreeReward>();
            // A tutorial step leaves the tutorial as it is: the step sees the save's state.
            step->m_IsTuto = true;
            level->m_GoalSteps.emplace_back(step);
        }
        // Starts the level's steps. The second that follows gives the step time to complete itself
        // if it isn't going to wait.
        level->CheckGoals();
        Rt().RunFor(1.0);
        EXPECT_EQ(m_Save->IsGoalReached(step->GetGameObject()->Name()), !c.waits);
        if (c.waits) {
            // In the waiting case the claim is what releases the step.
            shop->OnClaimDailyReward();
            Rt().RunFor(1.0);
            EXPECT_TRUE(m_Save->IsGoalReached(step->GetGameObject()->Name()));
        }
        engine::Object::Destroy(level->GetGameObject());
        // Level and shop both go before the next row, whose LoadShop fires the static phase event
        // again; the short run after this lets the destruction finish.
        engine::Object::Destroy(shop->GetGameObject());
        Rt().RunFor(0.1);
    }
}
