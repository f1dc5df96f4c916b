#include "platform/store/ScriptablePurchaseStore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/tasks/ManualClock.h"

using namespace platform;
using Store = ScriptablePurchaseStore;

namespace {

struct Recorder {
    std::vector<std::string> events;
    std::vector<StorePurchase> purchases;
    void Listen(Store& _Store) {
        _Store.ProductsRetrieved.Add([this] { events.push_back("retrieved"); });
        _Store.InitializationFailed.Add([this](const StorePurchaseError&) { events.push_back("init failed"); });
        _Store.PurchaseInitiated.Add([this](const std::string& _Id) { events.push_back("initiated " + _Id); });
        _Store.PurchaseFinished.Add([this](const std::string& _Id) { events.push_back("finished " + _Id); });
        _Store.PurchaseDeferred.Add([this](const std::string& _Id) { events.push_back("deferred " + _Id); });
        _Store.PurchaseFailed.Add([this](const StorePurchaseError& _Error, const StoreProduct& _Product) {
            events.push_back(std::string("failed ") + ToString(_Error.Reason) + " " + _Product.StoreId);
        });
        _Store.PurchaseSucceeded.Add([this](const StorePurchase& _Purchase) {
            events.push_back(std::string(_Purchase.Restored ? "restored " : "succeeded ") + _Purchase.StoreId);
            purchases.push_back(_Purchase);
        });
    }
};

const std::vector<StoreCatalogueItem> c_Catalogue = {{"gems_1", StoreProductType::Consumable},
                                                    {"noads", StoreProductType::NonConsumable}};
const std::string c_Gems = std::string(Store::c_StoreIdPrefix) + "gems_1";
const std::string c_NoAds = std::string(Store::c_StoreIdPrefix) + "noads";

}  // namespace

TEST(ScriptablePurchaseStoreTest, ServesTheCatalogueWithLocalisedPrices) {
    Store store;
    Recorder rec;
    rec.Listen(store);
    store.SetPrice("gems_1", "4,99 €", 4.99);
    EXPECT_TRUE(store.Products().empty());
    store.Initialize(c_Catalogue);
    EXPECT_TRUE(store.IsInitialized());
    EXPECT_EQ(rec.events, (std::vector<std::string>{"retrieved"}));
    const auto products = store.Products();
    ASSERT_EQ(products.size(), 2u);
    EXPECT_EQ(products[0].StoreId, c_Gems);
    EXPECT_EQ(products[0].LocalizedPriceText, "4,99 €");
    EXPECT_DOUBLE_EQ(products[0].Price, 4.99);
    EXPECT_EQ(products[1].LocalizedPriceText, "$1.99");
}

TEST(ScriptablePurchaseStoreTest, EachPurchaseOutcomeRaisesItsEvents) {
    struct Case {
        Store::PurchaseOutcome outcome;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {Store::PurchaseOutcome::Succeed, {"initiated " + c_Gems, "succeeded " + c_Gems, "finished " + c_Gems}},
        {Store::PurchaseOutcome::Cancel, {"initiated " + c_Gems, "failed UserCancelled " + c_Gems, "finished " + c_Gems}},
        {Store::PurchaseOutcome::Fail, {"initiated " + c_Gems, "failed PaymentDeclined " + c_Gems, "finished " + c_Gems}},
        {Store::PurchaseOutcome::Defer, {"initiated " + c_Gems, "deferred " + c_Gems, "finished " + c_Gems}},
    };
    for (const Case& c : cases) {
        Store store;
        Recorder rec;
        store.Initialize(c_Catalogue);
        rec.Listen(store);
        store.SetPurchaseOutcome(c.outcome);
        store.Purchase(c_Gems);
        EXPECT_EQ(rec.events, c.events) << static_cast<int>(c.outcome);
    }
}

TEST(ScriptablePurchaseStoreTest, RefusesPurchasesItCannotServe) {
    Store store;
    Recorder rec;
    rec.Listen(store);
    store.Purchase(c_Gems);  // not initialised
    store.Initialize(c_Catalogue);
    store.Purchase("com.other.gems");
    EXPECT_EQ(rec.events, (std::vector<std::string>{"failed StoreNotReady " + c_Gems, "retrieved",
                                                    "failed ProductUnavailable com.other.gems"}));
}

TEST(ScriptablePurchaseStoreTest, UnconfirmedPurchasesComeBackAfterARestartUntilConfirmed) {
    Store store;
    store.Initialize(c_Catalogue);
    store.Purchase(c_NoAds);
    ASSERT_EQ(store.UnconfirmedPurchases().size(), 1u);
    const std::string transaction = store.UnconfirmedPurchases()[0].TransactionId;
    EXPECT_TRUE(store.Products()[1].AlreadyPurchased);

    store.Restart();
    Recorder rec;
    rec.Listen(store);
    store.Initialize(c_Catalogue);
    ASSERT_EQ(rec.purchases.size(), 1u);
    EXPECT_TRUE(rec.purchases[0].Restored);
    EXPECT_EQ(rec.purchases[0].TransactionId, transaction);
    store.ConfirmPurchase(transaction);

    store.Restart();
    rec.purchases.clear();
    store.Initialize(c_Catalogue);
    EXPECT_TRUE(rec.purchases.empty());
    EXPECT_TRUE(store.Products()[1].AlreadyPurchased);  // owned stays owned
}

TEST(ScriptablePurchaseStoreTest, ADeferredPaymentIsHandedOverWhenItGoesThrough) {
    Store store;
    store.Initialize(c_Catalogue);
    store.SetPurchaseOutcome(Store::PurchaseOutcome::Defer);
    store.Purchase(c_Gems);
    Recorder rec;
    rec.Listen(store);
    EXPECT_TRUE(store.UnconfirmedPurchases().empty());
    store.CompleteDeferred(c_Gems);
    ASSERT_EQ(rec.purchases.size(), 1u);
    EXPECT_FALSE(rec.purchases[0].Restored);
    EXPECT_EQ(store.UnconfirmedPurchases().size(), 1u);
    store.CompleteDeferred(c_Gems);  // once only
    EXPECT_EQ(rec.purchases.size(), 1u);
}

TEST(ScriptablePurchaseStoreTest, CallbacksCanComeFromTheStoresOwnThread) {
    Store store;
    store.SetDelivery(Store::Delivery::StoreThread);
    std::atomic<bool> otherThread{false};
    const auto caller = std::this_thread::get_id();
    store.ProductsRetrieved.Add([&] { otherThread = std::this_thread::get_id() != caller; });
    store.Initialize(c_Catalogue);
    store.Flush();
    EXPECT_TRUE(otherThread);
}

TEST(ScriptablePurchaseStoreTest, ADestroyedStoreNeverCallsBack) {
    auto clock = std::make_shared<ManualClock>();
    std::atomic<int> calls{0};
    {
        Store store;
        store.SetClock(clock);
        store.SetInitializeOutcome(Store::InitializeOutcome::Succeed, std::chrono::seconds(2));
        store.ProductsRetrieved.Add([&] { ++calls; });
        store.Initialize(c_Catalogue);
        clock->Advance(std::chrono::seconds(1));
        EXPECT_EQ(calls, 0);
    }
    clock->Advance(std::chrono::seconds(5));
    EXPECT_EQ(calls, 0);
}

TEST(ScriptablePurchaseStoreTest, DelayedWorkRunsOnTheClock) {
    auto clock = std::make_shared<ManualClock>();
    Store store;
    store.SetClock(clock);
    store.Initialize(c_Catalogue);
    store.SetPurchaseOutcome(Store::PurchaseOutcome::Succeed, std::chrono::seconds(3));
    Recorder rec;
    rec.Listen(store);
    store.Purchase(c_Gems);
    EXPECT_EQ(rec.purchases.size(), 0u);
    clock->Advance(std::chrono::seconds(3));
    EXPECT_EQ(rec.purchases.size(), 1u);
    EXPECT_EQ(rec.purchases[0].PurchaseDate.size(), 20u);  // "yyyy-MM-ddTHH:mm:ssZ"
}
