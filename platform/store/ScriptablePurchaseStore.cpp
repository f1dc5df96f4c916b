/*
 * Plays a store from scripted answers: Initialize and Purchase record the call and copy the
 * outcome and delay set at that moment. After then runs the finishing step, at once or from a
 * clock timer, and that step updates the records and hands its events to Deliver. Shared state is
 * guarded by m_mutex, which is not recursive, and events are raised with it released, so a handler
 * may call back into the store. A payment stays in m_unconfirmed, and in the record file if one is
 * set, until ConfirmPurchase removes it; until then each successful initialisation hands it back.
 */
#include "platform/store/ScriptablePurchaseStore.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/Debug.h"
#include "platform/io/Files.h"

#include "platform/culture/CultureInfo.h"
#include "platform/culture/DateTime.h"

namespace platform {

ScriptablePurchaseStore::ScriptablePurchaseStore() = default;

ScriptablePurchaseStore::~ScriptablePurchaseStore() {
    {
        // Waits for scheduled work that is running, then stops the rest from starting.
        std::lock_guard life(m_life->mutex);
        m_life->alive = false;
    }
    // The list is swapped out so that Cancel runs with m_mutex free. Each entry holds its own
    // clock, so a timer is cancelled where it was scheduled even if SetClock has since replaced
    // m_clock.
    std::vector<std::pair<std::shared_ptr<IClock>, IClock::TimerId>> timers;
    {
        std::lock_guard lock(m_mutex);
        timers.swap(m_timers);
    }
    for (auto& [clock, id] : timers) clock->Cancel(id);
    // Drops the callbacks still queued and, unless this is the worker itself, joins it, so a
    // callback in progress ends while the members it uses still exist.
    m_callbackThread.Stop();
}

// Covers only callbacks already posted: an outcome still waiting on a clock timer is not waited
// for. Must not be called from a callback on the store thread, since that callback counts as in
// flight and the wait would never end.
void ScriptablePurchaseStore::Flush() {
    m_callbackThread.Flush();
}

// The mode is read when the event is due, so SetDelivery also affects outcomes already scheduled.
// Callers must have released m_mutex, because in CallingThread mode the handlers run right here.
void ScriptablePurchaseStore::Deliver(std::function<void()> raise) {
    Delivery delivery;
    {
        std::lock_guard lock(m_mutex);
        delivery = m_delivery;
    }
    if (delivery == Delivery::CallingThread) {
        raise();
        return;
    }
    m_callbackThread.Post(std::move(raise));
}

void ScriptablePurchaseStore::After(Duration delay, std::function<void()> work) {
    // Without a delay no timer is made: under the default settings the whole outcome, events
    // included, has played before Initialize or Purchase returns.
    if (delay <= Duration::zero()) {
        work();
        return;
    }
    std::shared_ptr<IClock> clock;
    {
        std::lock_guard lock(m_mutex);
        clock = m_clock ? m_clock : IClock::Default();
    }
    // The work captures the store as a raw pointer, so the timer checks Life before touching it.
    // Life's mutex is held while the work runs, which makes a destructor on another thread wait
    // for it. The local shared_ptr is declared before the guard, so the mutex still exists when it
    // is unlocked.
    std::weak_ptr<Life> weak = m_life;
    IClock::TimerId id = clock->ScheduleAfter(delay, [weak, work = std::move(work)] {
        std::shared_ptr<Life> life = weak.lock();
        if (!life) return;
        std::lock_guard guard(life->mutex);
        if (life->alive) work();
    });
    std::lock_guard lock(m_mutex);
    m_timers.emplace_back(std::move(clock), id);
}

// Takes m_mutex itself, so callers must record before they lock.
void ScriptablePurchaseStore::Record(std::string call) {
    std::lock_guard lock(m_mutex);
    m_calls.push_back(std::move(call));
}

// --- scripting ---

void ScriptablePurchaseStore::SetInitializeOutcome(InitializeOutcome outcome, Duration delay) {
    std::lock_guard lock(m_mutex);
    m_initOutcome = outcome;
    m_initDelay = delay;
}

// Read once when Purchase is called; a purchase already under way keeps the outcome and delay it
// started with.
void ScriptablePurchaseStore::SetPurchaseOutcome(PurchaseOutcome outcome, Duration delay) {
    std::lock_guard lock(m_mutex);
    m_purchaseOutcome = outcome;
    m_purchaseDelay = delay;
}

void ScriptablePurchaseStore::SetDelivery(Delivery delivery) {
    std::lock_guard lock(m_mutex);
    m_delivery = delivery;
}

void ScriptablePurchaseStore::SetClock(std::shared_ptr<IClock> clock) {
    std::lock_guard lock(m_mutex);
    m_clock = std::move(clock);
}

void ScriptablePurchaseStore::SetProducts(std::vector<StoreProduct> products) {
    std::lock_guard lock(m_mutex);
    // Set even for an empty list, which then means a store without products and not a return to
    // the catalogue.
    m_hasScriptedProducts = true;
    m_products = std::move(products);
}

// Keyed by catalogue id, without the store prefix. Prices are applied while FinishInitialize
// builds products from the catalogue, so a later change shows after the next successful
// initialisation, and scripted products keep their own prices.
void ScriptablePurchaseStore::SetPrice(const std::string& productId, std::string priceText, double price) {
    std::lock_guard lock(m_mutex);
    m_prices[productId] = {std::move(priceText), price};
}

// Takes the full store id, as Products compares it with StoreId. Passing false only removes the id
// from m_owned; a scripted product that itself says AlreadyPurchased still says so.
void ScriptablePurchaseStore::SetAlreadyPurchased(const std::string& storeId, bool purchased) {
    std::lock_guard lock(m_mutex);
    if (purchased) {
        m_owned.insert(storeId);
    } else {
        m_owned.erase(storeId);
    }
    SaveRecordsLocked();
}

// --- initialisation ---

bool ScriptablePurchaseStore::IsInitialized() const {
    std::lock_guard lock(m_mutex);
    return m_initialized;
}

std::vector<StoreCatalogueItem> ScriptablePurchaseStore::Catalogue() const {
    std::lock_guard lock(m_mutex);
    return m_catalogue;
}

void ScriptablePurchaseStore::Initialize(std::vector<StoreCatalogueItem> catalogue) {
    Record("Initialize " + std::to_string(catalogue.size()));
    InitializeOutcome outcome;
    Duration delay;
    {
        std::lock_guard lock(m_mutex);
        // Replaced before the check below, so a second call during an initialisation starts
        // nothing new but its catalogue is the one used when the first finishes.
        m_catalogue = std::move(catalogue);
        if (m_initializing) return;
        m_initializing = true;
        outcome = m_initOutcome;
        delay = m_initDelay;
    }
    // Manual schedules nothing: m_initializing stays true until CompleteInitialize, FailInitialize
    // or Restart clears it.
    if (outcome == InitializeOutcome::Succeed) {
        After(delay, [this] { FinishInitialize(true, {}); });
    } else if (outcome == InitializeOutcome::Fail) {
        After(delay, [this] { FinishInitialize(false, "The store cannot be reached"); });
    }
}

void ScriptablePurchaseStore::CompleteInitialize() { FinishInitialize(true, {}); }
void ScriptablePurchaseStore::FailInitialize(std::string message) { FinishInitialize(false, std::move(message)); }

// Common end of scripted and hand-driven initialisation. A failure ends the attempt but leaves
// m_initialized as it was.
void ScriptablePurchaseStore::FinishInitialize(bool success, std::string message) {
    std::vector<StorePurchase> restored;
    {
        std::lock_guard lock(m_mutex);
        m_initializing = false;
        if (success) {
            m_initialized = true;
            if (!m_hasScriptedProducts) {
                // Rebuilt from scratch so that initialising again does not list products twice. A
                // catalogue id "coins" without a set price becomes "com.outpost.game.coins" at
                // "$1.99".
                m_products.clear();
                for (const StoreCatalogueItem& item : m_catalogue) {
                    StoreProduct product;
                    product.StoreId = c_StoreIdPrefix + item.ProductId;
                    auto price = m_prices.find(item.ProductId);
                    product.LocalizedPriceText = price != m_prices.end() ? price->second.first : "$1.99";
                    product.Price = price != m_prices.end() ? price->second.second : 1.99;
                    m_products.push_back(std::move(product));
                }
            }
            // Only the copies are marked Restored. The originals stay in m_unconfirmed and come
            // back at every successful initialisation until confirmed.
            restored = m_unconfirmed;
            for (StorePurchase& purchase : restored) purchase.Restored = true;
        }
    }
    if (!success) {
        StorePurchaseError error{StorePurchaseFailure::StoreNotReady, std::move(message)};
        Deliver([this, error] { InitializationFailed.Raise(error); });
        return;
    }
    // One delivery for all events keeps their order: the products are announced before any
    // restored purchase that refers to them.
    Deliver([this, restored] {
        ProductsRetrieved.Raise();
        for (const StorePurchase& purchase : restored) PurchaseSucceeded.Raise(purchase);
    });
}

std::vector<StoreProduct> ScriptablePurchaseStore::Products() const {
    std::lock_guard lock(m_mutex);
    if (!m_initialized) return {};
    std::vector<StoreProduct> products = m_products;
    // Ownership is marked on the copy, so m_products stays as built and a change in m_owned shows
    // at the next call.
    for (StoreProduct& product : products)
        if (m_owned.count(product.StoreId) != 0) product.AlreadyPurchased = true;
    return products;
}

// Reads m_products without locking, as ProductOf does; the caller must hold m_mutex.
bool ScriptablePurchaseStore::IsKnownProduct(const std::string& storeId) const {
    return std::any_of(m_products.begin(), m_products.end(),
                       [&](const StoreProduct& product) { return product.StoreId == storeId; });
}

StoreProduct ScriptablePurchaseStore::ProductOf(const std::string& storeId) const {
    for (const StoreProduct& product : m_products)
        if (product.StoreId == storeId) return product;
    // An unknown id still gives a product carrying that id, so a failure event can name what was
    // asked for.
    StoreProduct unknown;
    unknown.StoreId = storeId;
    return unknown;
}

// Matches the bare catalogue id or the prefixed one; the caller must hold m_mutex. An id found in
// neither form counts as Consumable, so buying it adds nothing to m_owned.
StoreProductType ScriptablePurchaseStore::TypeOf(const std::string& storeId) const {
    for (const StoreCatalogueItem& item : m_catalogue)
        if (storeId == item.ProductId || storeId == c_StoreIdPrefix + item.ProductId) return item.Type;
    return StoreProductType::Consumable;
}

// --- purchases ---

void ScriptablePurchaseStore::Purchase(const std::string& storeId) {
    Record("Purchase " + storeId);
    PurchaseOutcome outcome;
    Duration delay;
    StorePurchaseError refusal;
    StoreProduct product;
    {
        std::lock_guard lock(m_mutex);
        product = ProductOf(storeId);
        // The first matching check decides: an unknown product asked for before initialisation
        // reports StoreNotReady, not ProductUnavailable.
        if (!m_initialized) {
            refusal = {StorePurchaseFailure::StoreNotReady, "The store is not initialised"};
        } else if (!IsKnownProduct(storeId)) {
            refusal = {StorePurchaseFailure::ProductUnavailable, "Unknown product"};
        } else if (!m_purchaseUnderWay.empty()) {
            refusal = {StorePurchaseFailure::Unknown, "Another purchase is under way"};
        } else {
            m_purchaseUnderWay = storeId;
        }
        outcome = m_purchaseOutcome;
        delay = m_purchaseDelay;
    }
    // The message doubles as the refusal flag, so every refusal above needs a non-empty text. A
    // refused purchase raises PurchaseFailed alone, with neither PurchaseInitiated nor
    // PurchaseFinished.
    if (!refusal.Message.empty()) {
        Deliver([this, refusal, product] { PurchaseFailed.Raise(refusal, product); });
        return;
    }
    // Must come before After, which may finish the purchase at once; otherwise the result would be
    // raised ahead of PurchaseInitiated.
    Deliver([this, storeId] { PurchaseInitiated.Raise(storeId); });
    if (outcome != PurchaseOutcome::Manual) After(delay, [this, storeId, outcome] { FinishPurchase(storeId, outcome); });
}

// Copies the id and unlocks, because FinishPurchase locks again and rechecks it. Manual is ignored
// and leaves the purchase under way.
void ScriptablePurchaseStore::CompletePurchase(PurchaseOutcome outcome) {
    std::string storeId;
    {
        std::lock_guard lock(m_mutex);
        storeId = m_purchaseUnderWay;
    }
    if (!storeId.empty() && outcome != PurchaseOutcome::Manual) FinishPurchase(storeId, outcome);
}

void ScriptablePurchaseStore::FinishPurchase(const std::string& storeId, PurchaseOutcome outcome) {
    StoreProduct product;
    StorePurchase purchase;
    {
        std::lock_guard lock(m_mutex);
        // Lets a purchase end once: a timer that fires after CompletePurchase or Restart returns
        // here when the slot is empty or holds another id.
        if (m_purchaseUnderWay != storeId) return;
        // Freed before any event is raised, so a handler can start the next purchase from its
        // callback.
        m_purchaseUnderWay.clear();
        product = ProductOf(storeId);
        if (outcome == PurchaseOutcome::Succeed) {
            purchase.StoreId = storeId;
            // The counter is raised first, so the first id is "T1"; saved as 1, it makes the next
            // run continue with "T2".
            purchase.TransactionId = "T" + std::to_string(++m_nextTransaction);
            purchase.PurchaseDate = DateTime::UtcNow().ToString("yyyy-MM-ddTHH:mm:ssZ", CultureInfo::InvariantCulture());
            m_unconfirmed.push_back(purchase);
            // Ownership starts with the payment, not with its confirmation.
            if (TypeOf(storeId) != StoreProductType::Consumable) m_owned.insert(storeId);
            SaveRecordsLocked();  // taken before the game hears of it, as a store does
        } else if (outcome == PurchaseOutcome::Defer) {
            m_deferred.push_back(storeId);
        }
    }
    switch (outcome) {
        case PurchaseOutcome::Succeed:
            Deliver([this, purchase, storeId] {
                PurchaseSucceeded.Raise(purchase);
                PurchaseFinished.Raise(storeId);
            });
            break;
        case PurchaseOutcome::Cancel:
        case PurchaseOutcome::Fail: {
            StorePurchaseError error = outcome == PurchaseOutcome::Cancel
                                           ? StorePurchaseError{StorePurchaseFailure::UserCancelled, "Purchase cancelled"}
                                           : StorePurchaseError{StorePurchaseFailure::PaymentDeclined, "Payment declined"};
            Deliver([this, error, product, storeId] {
                PurchaseFailed.Raise(error, product);
                PurchaseFinished.Raise(storeId);
            });
            break;
        }
        case PurchaseOutcome::Defer:
            Deliver([this, storeId] {
                PurchaseDeferred.Raise(storeId);
                PurchaseFinished.Raise(storeId);
            });
            break;
        // Both callers filter Manual out, so it has no event of its own.
        case PurchaseOutcome::Manual:
            break;
    }
}

// Completes one deferred entry: an id deferred twice needs two calls, and an id not in the list is
// ignored. PurchaseFinished was already raised at the deferral, so only PurchaseSucceeded follows
// here.
void ScriptablePurchaseStore::CompleteDeferred(const std::string& storeId) {
    StorePurchase purchase;
    {
        std::lock_guard lock(m_mutex);
        auto it = std::find(m_deferred.begin(), m_deferred.end(), storeId);
        if (it == m_deferred.end()) return;
        m_deferred.erase(it);
        purchase.StoreId = storeId;
        purchase.TransactionId = "T" + std::to_string(++m_nextTransaction);
        purchase.PurchaseDate = DateTime::UtcNow().ToString("yyyy-MM-ddTHH:mm:ssZ", CultureInfo::InvariantCulture());
        m_unconfirmed.push_back(purchase);
        if (TypeOf(storeId) != StoreProductType::Consumable) m_owned.insert(storeId);
        SaveRecordsLocked();
        if (!m_initialized) return;  // handed back at the next initialisation
    }
    Deliver([this, purchase] { PurchaseSucceeded.Raise(purchase); });
}

// Bypasses the records: the purchase is not added to m_unconfirmed or m_owned, so it is not
// restored later and uses no transaction number.
void ScriptablePurchaseStore::DeliverPurchase(StorePurchase purchase) {
    Deliver([this, purchase = std::move(purchase)] { PurchaseSucceeded.Raise(purchase); });
}

void ScriptablePurchaseStore::ConfirmPurchase(const std::string& transactionId) {
    Record("Confirm " + transactionId);
    std::lock_guard lock(m_mutex);
    auto it = std::find_if(m_unconfirmed.begin(), m_unconfirmed.end(),
                           [&](const StorePurchase& purchase) { return purchase.TransactionId == transactionId; });
    // An unknown or already confirmed id leaves only its entry in the recorded calls.
    if (it == m_unconfirmed.end()) return;
    m_unconfirmed.erase(it);
    m_confirmed.push_back(transactionId);
    SaveRecordsLocked();
}

void ScriptablePurchaseStore::SetRecordFile(std::string path) {
    std::lock_guard lock(m_mutex);
    // Set before loading, which reads from this path. Nothing is written here; records already in
    // memory reach the file at the next change.
    m_recordFile = std::move(path);
    LoadRecordsLocked();
}

void ScriptablePurchaseStore::LoadRecordsLocked() {
    if (m_recordFile.empty()) return;
    // Everything is read into locals first, so an error halfway through the file leaves the
    // records in memory untouched. A file that yields no text is skipped without a warning.
    std::vector<StorePurchase> unconfirmed;
    std::set<std::string> owned;
    uint64_t next = 0;
    try {
        const std::optional<std::string> text = Files::TryReadText(m_recordFile);
        if (!text) return;
        const nlohmann::json j = nlohmann::json::parse(*text);
        next = j.at("lastTransaction").get<uint64_t>();
        for (const nlohmann::json& record : j.at("unconfirmed")) {
            StorePurchase purchase;
            purchase.StoreId = record.at("storeId").get<std::string>();
            purchase.TransactionId = record.at("transactionId").get<std::string>();
            purchase.PurchaseDate = record.at("date").get<std::string>();
            // One such record rejects the whole file, through the same catch as a parse error or a
            // missing key.
            if (purchase.StoreId.empty() || purchase.TransactionId.empty())
                throw std::runtime_error("a purchase record without product or transaction");
            unconfirmed.push_back(std::move(purchase));
        }
        for (const nlohmann::json& id : j.at("owned")) owned.insert(id.get<std::string>());
    } catch (const std::exception& e) {
        engine::Debug::LogWarning("Purchase store records in \"" + m_recordFile + "\" are unreadable (" + e.what() +
                                  "); starting with none");
        return;
    }
    m_unconfirmed.insert(m_unconfirmed.end(), unconfirmed.begin(), unconfirmed.end());
    m_owned.insert(owned.begin(), owned.end());
    // The counter never goes back: with 5 in memory and 3 in the file it stays 5, and the next id
    // is "T6".
    m_nextTransaction = std::max(m_nextTransaction, next);
}

// Rewrites the whole file from memory; the caller must hold m_mutex. Deferred purchases and
// confirmed ids are not part of it.
void ScriptablePurchaseStore::SaveRecordsLocked() const {
    if (m_recordFile.empty()) return;
    nlohmann::json j;
    j["lastTransaction"] = m_nextTransaction;
    // Created explicitly so that an empty list is saved as [] and the key exists, which loading
    // requires.
    j["unconfirmed"] = nlohmann::json::array();
    for (const StorePurchase& purchase : m_unconfirmed)
        j["unconfirmed"].push_back(
            {{"storeId", purchase.StoreId}, {"transactionId", purchase.TransactionId}, {"date", purchase.PurchaseDate}});
    j["owned"] = m_owned;
    // A failure is logged and not thrown, so the purchase goes on with the records in memory.
    // dump() belongs inside the try because it throws on text that is not valid UTF-8.
    try {
        FileWriteOptions options;
        options.flushToDisk = true;  // a payment taken is never forgotten
        Files::WriteText(m_recordFile, j.dump(), options);
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("Purchase store records could not be saved: ") + e.what());
    }
}

// The scripted settings, the transaction counter and the deferred list are kept too. The recorded
// calls are cleared, so counts start afresh with the new run.
void ScriptablePurchaseStore::Restart() {
    std::lock_guard lock(m_mutex);
    m_initialized = false;
    m_initializing = false;
    m_purchaseUnderWay.clear();
    m_calls.clear();
}

// --- what was asked ---

std::vector<std::string> ScriptablePurchaseStore::Calls() const {
    std::lock_guard lock(m_mutex);
    return m_calls;
}

// Counts calls that start with the prefix: "Purchase a" matches both "Purchase a" and "Purchase
// ab", and an empty prefix matches every call.
size_t ScriptablePurchaseStore::CountCalls(const std::string& prefix) const {
    std::lock_guard lock(m_mutex);
    return static_cast<size_t>(std::count_if(m_calls.begin(), m_calls.end(),
                                             [&](const std::string& call) { return call.rfind(prefix, 0) == 0; }));
}

void ScriptablePurchaseStore::ClearCalls() {
    std::lock_guard lock(m_mutex);
    m_calls.clear();
}

std::vector<StorePurchase> ScriptablePurchaseStore::UnconfirmedPurchases() const {
    std::lock_guard lock(m_mutex);
    return m_unconfirmed;
}

std::vector<std::string> ScriptablePurchaseStore::DeferredPurchases() const {
    std::lock_guard lock(m_mutex);
    return m_deferred;
}

std::vector<std::string> ScriptablePurchaseStore::ConfirmedTransactions() const {
    std::lock_guard lock(m_mutex);
    return m_confirmed;
}

}  // namespace platform
