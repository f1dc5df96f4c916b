#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/MediationPlugin.h"

namespace platform {

// How the store sells a product: consumed at each purchase, owned once, or renewed.
enum class StoreProductType { Consumable, NonConsumable, Subscription };
const char* ToString(StoreProductType type);

// One entry of the catalogue the game hands the store: the product id it knows the
// product by, and how it is sold.
struct StoreCatalogueItem {
    std::string ProductId;
    StoreProductType Type = StoreProductType::Consumable;
};

// A product as the store reports it. The store id is the store's own (usually the
// catalogue id with a prefix); the price text is localised by the store.
struct StoreProduct {
    std::string StoreId;
    std::string LocalizedPriceText;
    double Price = 0.0;
    bool AlreadyPurchased = false;
};

// A purchase the store reports as paid. The transaction id identifies this payment: a
// store hands the same purchase back (restored after a restart, or a deferred payment
// that went through) until the game confirms it.
struct StorePurchase {
    std::string StoreId;
    std::string TransactionId;
    bool Restored = false;
    // When the store says it was paid (ISO 8601, UTC), empty when it does not tell.
    std::string PurchaseDate;
};

enum class StorePurchaseFailure { Unknown, UserCancelled, PaymentDeclined, ProductUnavailable, StoreNotReady };
const char* ToString(StorePurchaseFailure reason);

struct StorePurchaseError {
    StorePurchaseFailure Reason = StorePurchaseFailure::Unknown;
    std::string Message;
};

// The in-app purchase store of the phone. Its callbacks may arrive on any thread,
// the store's own included; a caller that needs the main thread marshals them there.
class PurchaseStore {
public:
    virtual ~PurchaseStore() = default;

    // The installed store (a ScriptablePurchaseStore unless replaced).
    static std::shared_ptr<PurchaseStore> Instance();
    static void SetInstance(std::shared_ptr<PurchaseStore> store);

    virtual bool IsInitialized() const = 0;
    // Starts the store with this catalogue: ProductsRetrieved once the products are known
    // (and then every purchase still waiting for its confirmation is handed back as
    // PurchaseSucceeded with Restored set), or InitializationFailed.
    virtual void Initialize(std::vector<StoreCatalogueItem> catalogue) = 0;
    virtual std::vector<StoreCatalogueItem> Catalogue() const = 0;
    // The retrieved products, in the store's order.
    virtual std::vector<StoreProduct> Products() const = 0;
    // Buys a product by its store id: PurchaseInitiated, then PurchaseSucceeded or
    // PurchaseFailed or PurchaseDeferred, then PurchaseFinished.
    virtual void Purchase(const std::string& storeId) = 0;
    // The game has granted and saved this purchase: the store may consume it and stops
    // handing it back.
    virtual void ConfirmPurchase(const std::string& transactionId) = 0;

    PluginCallback<const StorePurchaseError&> InitializationFailed;
    PluginCallback<> ProductsRetrieved;
    PluginCallback<const std::string&> PurchaseInitiated;  // store id
    PluginCallback<const std::string&> PurchaseFinished;   // store id
    PluginCallback<const StorePurchase&> PurchaseSucceeded;
    PluginCallback<const StorePurchaseError&, const StoreProduct&> PurchaseFailed;
    // The payment waits for someone else (a parent's approval, a slow bank): it will come
    // back as PurchaseSucceeded later, perhaps after a restart.
    PluginCallback<const std::string&> PurchaseDeferred;  // store id
};

}  // namespace platform
