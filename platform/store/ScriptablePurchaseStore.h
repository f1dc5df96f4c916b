#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/store/PurchaseStore.h"
#include "platform/tasks/IClock.h"

#include "platform/tasks/CallbackThread.h"

namespace platform {

// The purchase store of this machine, which has no store account: every call is recorded
// and a test or a run decides what the store answers. Initialisation succeeds or fails,
// purchases succeed, are cancelled, fail or are deferred and completed later; a purchase
// the game never confirmed is handed back after a restart. Callbacks arrive on the calling
// thread or, as a phone's store may deliver them, on a thread of the store's own. Work it
// scheduled on a clock ends with it: a destroyed store never calls back.
class ScriptablePurchaseStore final : public PurchaseStore {
public:
    enum class InitializeOutcome { Manual, Succeed, Fail };
    enum class PurchaseOutcome { Manual, Succeed, Cancel, Fail, Defer };
    enum class Delivery { CallingThread, StoreThread };

    // Store ids of the products served from the catalogue: this prefix + the catalogue id.
    static constexpr const char* c_StoreIdPrefix = "com.outpost.game.";

    ScriptablePurchaseStore();
    ~ScriptablePurchaseStore() override;

    // --- what the store answers ---
    void SetInitializeOutcome(InitializeOutcome outcome, Duration delay = Duration::zero());
    void SetPurchaseOutcome(PurchaseOutcome outcome, Duration delay = Duration::zero());
    void SetDelivery(Delivery delivery);
    void SetClock(std::shared_ptr<IClock> clock);  // null: the default clock
    // The products the store returns, in this order. Without a call the store serves one
    // product per catalogue entry under c_StoreIdPrefix + id, priced as SetPrice says
    // ("$1.99" otherwise).
    void SetProducts(std::vector<StoreProduct> products);
    void SetPrice(const std::string& productId, std::string priceText, double price);
    void SetAlreadyPurchased(const std::string& storeId, bool purchased);
    // Keeps the store's records (payments the game has not confirmed, what is owned, the
    // transaction counter) in this file, as a phone's store keeps them outside the
    // application: a run killed after a payment gets it back, restored, when it starts again,
    // and no transaction id is handed out twice. Reads the file now (an unreadable one is
    // logged and the records start empty) and writes it at every change. "" (the default)
    // keeps them in memory only.
    void SetRecordFile(std::string path);

    // --- driving the callbacks by hand ---
    void CompleteInitialize();
    void FailInitialize(std::string message);
    // Ends the purchase under way (a Manual outcome) as this outcome.
    void CompletePurchase(PurchaseOutcome outcome);
    // A deferred payment went through: the purchase is handed to the game.
    void CompleteDeferred(const std::string& storeId);
    // Hands the game any purchase record, as a misbehaving store might.
    void DeliverPurchase(StorePurchase purchase);
    // The application was killed and started again: the store forgets its initialisation
    // and keeps the purchases the game never confirmed (they come back, restored, at the
    // next initialisation) and what is owned.
    void Restart();
    // Waits until every callback handed to the store thread has been raised.
    void Flush();

    // --- what was asked ---
    std::vector<std::string> Calls() const;
    size_t CountCalls(const std::string& prefix) const;
    void ClearCalls();
    // Paid purchases the game has not confirmed yet.
    std::vector<StorePurchase> UnconfirmedPurchases() const;
    std::vector<std::string> DeferredPurchases() const;
    std::vector<std::string> ConfirmedTransactions() const;

    // PurchaseStore
    bool IsInitialized() const override;
    void Initialize(std::vector<StoreCatalogueItem> catalogue) override;
    std::vector<StoreCatalogueItem> Catalogue() const override;
    std::vector<StoreProduct> Products() const override;
    void Purchase(const std::string& storeId) override;
    void ConfirmPurchase(const std::string& transactionId) override;

private:
    // Guards the store's scheduled work: cleared at destruction, under its lock.
    struct Life {
        std::recursive_mutex mutex;
        bool alive = true;
    };

    void Record(std::string call);
    void LoadRecordsLocked();
    void SaveRecordsLocked() const;
    void Deliver(std::function<void()> raise);
    void After(Duration delay, std::function<void()> work);
    void FinishInitialize(bool success, std::string message);
    void FinishPurchase(const std::string& storeId, PurchaseOutcome outcome);
    StoreProduct ProductOf(const std::string& storeId) const;
    bool IsKnownProduct(const std::string& storeId) const;
    StoreProductType TypeOf(const std::string& storeId) const;

    mutable std::mutex m_mutex;
    std::vector<std::string> m_calls;
    InitializeOutcome m_initOutcome = InitializeOutcome::Succeed;
    Duration m_initDelay{};
    PurchaseOutcome m_purchaseOutcome = PurchaseOutcome::Succeed;
    Duration m_purchaseDelay{};
    Delivery m_delivery = Delivery::CallingThread;
    std::shared_ptr<IClock> m_clock;
    std::vector<StoreCatalogueItem> m_catalogue;
    bool m_hasScriptedProducts = false;
    std::vector<StoreProduct> m_products;
    std::map<std::string, std::pair<std::string, double>> m_prices;
    std::set<std::string> m_owned;
    bool m_initialized = false;
    bool m_initializing = false;
    std::string m_purchaseUnderWay;
    std::vector<StorePurchase> m_unconfirmed;
    std::vector<std::string> m_deferred;
    std::vector<std::string> m_confirmed;
    uint64_t m_nextTransaction = 0;
    std::string m_recordFile;

    std::shared_ptr<Life> m_life = std::make_shared<Life>();
    std::vector<std::pair<std::shared_ptr<IClock>, IClock::TimerId>> m_timers;

    CallbackThread m_callbackThread{CallbackThread::OnStop::Discard};
};

}  // namespace platform
