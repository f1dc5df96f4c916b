/*
 * Drives a purchase store whose outcomes can be scripted through start-up, purchase, restart,
 * deferral and destruction, and checks which events it raises and what it reports afterwards. A
 * Recorder subscribes to those events and flattens them into strings in arrival order, so a test
 * can compare a whole sequence at once. The usual path is to script the outcomes, initialize with
 * the shared catalogue, purchase, then confirm by transaction id; a purchase left unconfirmed is
 * raised again by the next initialization. The point where the Recorder is attached matters,
 * because it sees just what is raised after it.
 */
#include "platform/store/ScriptablePurchaseStore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/Debug.h"
#include "platform/io/Files.h"
#include "platform/tasks/ManualClock.h"
#include "support/platform/TempDir.h"

using namespace platform;
using Store = ScriptablePurchaseStore;

namespace {

// Listen's callbacks capture this object's address, so once it listens it must stay where it is
// and outlive the events the store raises.
struct Recorder {
    std::vector<std::string> events;
    std::vector<StorePurchase> purchases;
    void Listen(Store& _Store) {
        _Store.ProductsRetrieved.Add([this] { events.push_back("retrieved"); });
        _Store.InitializationFailed.Add([this](const StorePurchaseError&) { events.push_back("init failed"); });
        _Store.PurchaseInitiated.Add([this](const std::string& _Id) { events.push_back("initiated " + _Id); });
        _Store.PurchaseFinished.Add([this](const std::string& _Id) { events.push_back("finished " + _Id); });
        _Store.PurchaseDeferred.Add([this](const std::string& _Id) { events.push_back("deferred " + _Id); });
        // The reason goes into the text, so comparing events also checks the kind of error, not
        // just that something failed.
        _Store.PurchaseFailed.Add([this](const StorePurchaseError& _Error, const StoreProduct& _Product) {
            events.push_back(std::string("failed ") + ToString(_Error.Reason) + " " + _Product.StoreId);
        });
        // Restored separates a purchase handed back by initialization from a fresh one. The whole
        // record is kept too, because tests need its TransactionId and PurchaseDate.
        _Store.PurchaseSucceeded.Add([this](const StorePurchase& _Purchase) {
            events.push_back(std::string(_Purchase.Restored ? "restored " : "succeeded ") + _Purchase.StoreId);
            purchases.push_back(_Purchase);
        });
    }
};

// The order counts: tests read Products() by position, 0 for gems_1 and 1 for noads.
const std::vector<StoreCatalogueItem> c_Catalogue = {{"gems_1", StoreProductType::Consumable},
                                                    {"noads", StoreProductType::NonConsumable}};
// Purchases and events use the prefixed id, while the catalogue and SetPrice take the bare one.
const std::string c_Gems = std::string(Store::c_StoreIdPrefix) + "gems_1";
const std::string c_NoAds = std::string(Store::c_StoreIdPrefix) + "noads";

}  // namespace

TEST(ScriptablePurchaseStoreTest, ServesTheCatalogueWithLocalisedPrices) {
    Store store;
    Recorder rec;
    rec.Listen(store);
    // Only gems_1 gets a price, so noads shows what the store reports when none was set: "$1.99".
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
    // The finished event closes all four sequences, whatever the outcome, so a listener can end
    // its busy state there.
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
        // Listening starts after Initialize, which keeps "retrieved" out of the expected
        // sequences.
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
    // Both refusals raise the failure alone, with no initiated or finished around it, and the
    // product passed along still carries the id that was asked for.
    EXPECT_EQ(rec.events, (std::vector<std::string>{"failed StoreNotReady " + c_Gems, "retrieved",
                                                    "failed ProductUnavailable com.other.gems"}));
}

TEST(ScriptablePurchaseStoreTest, UnconfirmedPurchasesComeBackAfterARestartUntilConfirmed) {
    Store store;
    store.Initialize(c_Catalogue);
    store.Purchase(c_NoAds);
    ASSERT_EQ(store.UnconfirmedPurchases().size(), 1u);
    // Copied out before the restart, to prove later that the same transaction comes back and not a
    // new one.
    const std::string transaction = store.UnconfirmedPurchases()[0].TransactionId;
    EXPECT_TRUE(store.Products()[1].AlreadyPurchased);

    store.Restart();
    Recorder rec;
    // The restored purchase is raised inside Initialize, so the listener has to be in place before
    // that call.
    rec.Listen(store);
    store.Initialize(c_Catalogue);
    ASSERT_EQ(rec.purchases.size(), 1u);
    EXPECT_TRUE(rec.purchases[0].Restored);
    EXPECT_EQ(rec.purchases[0].TransactionId, transaction);
    store.ConfirmPurchase(transaction);

    store.Restart();
    // Emptied so that the check below sees just what this third start raises.
    rec.purchases.clear();
    store.Initialize(c_Catalogue);
    EXPECT_TRUE(rec.purchases.empty());
    EXPECT_TRUE(store.Products()[1].AlreadyPurchased);  // owned stays owned
}

// The process killed after the store took a payment: a new store on the same record file hands
// it back, keeps what is owned, and numbers the next transaction after the old ones.
TEST(ScriptablePurchaseStoreTest, ItsRecordFileOutlivesTheProcess) {
    outpost::test::TempDir dir;
    const std::string file = dir.Path() + "/store-records.json";
    std::string paid;
    {
        Store store;
        // Set before Initialize, because that call raises the purchases found in the records.
        store.SetRecordFile(file);
        store.Initialize(c_Catalogue);
        store.Purchase(c_Gems);
        // Confirming the gems empties the unconfirmed list, so at(0) after the next purchase is
        // the noads transaction.
        store.ConfirmPurchase(store.UnconfirmedPurchases().at(0).TransactionId);
        store.Purchase(c_NoAds);
        paid = store.UnconfirmedPurchases().at(0).TransactionId;
    }  // killed before the game confirmed the second one

    Store store;
    store.SetRecordFile(file);
    Recorder rec;
    rec.Listen(store);
    store.Initialize(c_Catalogue);
    ASSERT_EQ(rec.purchases.size(), 1u);
    EXPECT_TRUE(rec.purchases[0].Restored);
    EXPECT_EQ(rec.purchases[0].StoreId, c_NoAds);
    EXPECT_EQ(rec.purchases[0].TransactionId, paid);
    EXPECT_TRUE(store.Products()[1].AlreadyPurchased);
    store.ConfirmPurchase(paid);
    // The consumable can be bought again. Its number must be new even against T1, which is no
    // longer in the unconfirmed list, so the list alone is not enough to number from.
    store.Purchase(c_Gems);
    const std::string next = store.UnconfirmedPurchases().at(0).TransactionId;
    EXPECT_NE(next, paid);
    EXPECT_NE(next, "T1");  // the first process's confirmed one
    store.ConfirmPurchase(next);

    // The second store is still alive here, so the confirmation must already be in the file and
    // cannot wait for the destructor to write it.
    Store third;
    third.SetRecordFile(file);
    Recorder after;
    after.Listen(third);
    third.Initialize(c_Catalogue);
    EXPECT_TRUE(after.purchases.empty()) << "a confirmed purchase came back";
}

TEST(ScriptablePurchaseStoreTest, AnUnreadableRecordFileIsLoggedAndStartsEmpty) {
    outpost::test::TempDir dir;
    const std::string file = dir.Path() + "/store-records.json";
    // The first text does not parse, the second parses but lacks both lists, and the third has the
    // lists but holds an entry the store rejects.
    for (const char* text : {"{not json", "{\"lastTransaction\":3}",
                             "{\"lastTransaction\":3,\"owned\":[],\"unconfirmed\":[{\"storeId\":\"\","
                             "\"transactionId\":\"T3\",\"date\":\"\"}]}"}) {
        SCOPED_TRACE(text);
        Files::WriteText(file, text);
        // Capturing starts before the file is read. One warning is expected for SetRecordFile and
        // Initialize together.
        engine::LogCapture log;
        Store store;
        store.SetRecordFile(file);
        Recorder rec;
        rec.Listen(store);
        store.Initialize(c_Catalogue);
        EXPECT_TRUE(rec.purchases.empty());
        EXPECT_EQ(log.Count(engine::LogType::Warning, "are unreadable"), 1u);
        // The next payment rewrites the file whole.
        store.Purchase(c_Gems);
        EXPECT_EQ(rec.purchases.size(), 1u);
        // This store reads the payment back without being initialized, while the first one still
        // exists.
        Store again;
        again.SetRecordFile(file);
        EXPECT_EQ(again.UnconfirmedPurchases().size(), 1u);
    }
}

TEST(ScriptablePurchaseStoreTest, ADeferredPaymentIsHandedOverWhenItGoesThrough) {
    Store store;
    store.Initialize(c_Catalogue);
    store.SetPurchaseOutcome(Store::PurchaseOutcome::Defer);
    store.Purchase(c_Gems);
    // Attached after the purchase, so the recorder sees the hand-over but not the initiated and
    // deferred events.
    Recorder rec;
    rec.Listen(store);
    EXPECT_TRUE(store.UnconfirmedPurchases().empty());
    store.CompleteDeferred(c_Gems);
    ASSERT_EQ(rec.purchases.size(), 1u);
    // A late payment counts as a fresh purchase; Restored is kept for those returned by an
    // initialization.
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
    // The flag is atomic because it is written on the store's thread and read on this one.
    store.ProductsRetrieved.Add([&] { otherThread = std::this_thread::get_id() != caller; });
    store.Initialize(c_Catalogue);
    // Without this the check below could run before the callback has.
    store.Flush();
    EXPECT_TRUE(otherThread);
}

TEST(ScriptablePurchaseStoreTest, ADestroyedStoreNeverCallsBack) {
    auto clock = std::make_shared<ManualClock>();
    std::atomic<int> calls{0};
    {
        // The store lives in an inner scope, while the clock and the counter outlive it, so a late
        // callback would still be counted.
        Store store;
        store.SetClock(clock);
        store.SetInitializeOutcome(Store::InitializeOutcome::Succeed, std::chrono::seconds(2));
        store.ProductsRetrieved.Add([&] { ++calls; });
        store.Initialize(c_Catalogue);
        // One of the two seconds has passed, so the initialization is still pending when the store
        // is destroyed.
        clock->Advance(std::chrono::seconds(1));
        EXPECT_EQ(calls, 0);
    }
    // The clock reaches six seconds, well past the two-second mark at which the event would have
    // been raised.
    clock->Advance(std::chrono::seconds(5));
    EXPECT_EQ(calls, 0);
}

TEST(ScriptablePurchaseStoreTest, DelayedWorkRunsOnTheClock) {
    auto clock = std::make_shared<ManualClock>();
    Store store;
    store.SetClock(clock);
    store.Initialize(c_Catalogue);
    // Scripted after Initialize, which had no delay and needed no clock step; the three seconds
    // apply to the purchase.
    store.SetPurchaseOutcome(Store::PurchaseOutcome::Succeed, std::chrono::seconds(3));
    Recorder rec;
    rec.Listen(store);
    store.Purchase(c_Gems);
    EXPECT_EQ(rec.purchases.size(), 0u);
    clock->Advance(std::chrono::seconds(3));
    EXPECT_EQ(rec.purchases.size(), 1u);
    EXPECT_EQ(rec.purchases[0].PurchaseDate.size(), 20u);  // "yyyy-MM-ddTHH:mm:ssZ"
}
