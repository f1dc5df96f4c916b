/*
 * Holds the one purchase store shared by the process and gives names to the store's enums.
 * Instance creates a ScriptablePurchaseStore on first use unless SetInstance has installed
 * another, and one mutex guards both.
 */
#include "platform/store/PurchaseStore.h"

#include <mutex>

#include "platform/store/ScriptablePurchaseStore.h"

namespace platform {

namespace {
std::mutex g_instanceMutex;
std::shared_ptr<PurchaseStore> g_instance;
}  // namespace

const char* ToString(StoreProductType type) {
    switch (type) {
        case StoreProductType::Consumable: return "Consumable";
        case StoreProductType::NonConsumable: return "NonConsumable";
        case StoreProductType::Subscription: return "Subscription";
    }
    return "Consumable";
}

const char* ToString(StorePurchaseFailure reason) {
    switch (reason) {
        case StorePurchaseFailure::Unknown: return "Unknown";
        case StorePurchaseFailure::UserCancelled: return "UserCancelled";
        case StorePurchaseFailure::PaymentDeclined: return "PaymentDeclined";
        case StorePurchaseFailure::ProductUnavailable: return "ProductUnavailable";
        case StorePurchaseFailure::StoreNotReady: return "StoreNotReady";
    }
    return "Unknown";
}

std::shared_ptr<PurchaseStore> PurchaseStore::Instance() {
    std::lock_guard lock(g_instanceMutex);
    if (!g_instance) g_instance = std::make_shared<ScriptablePurchaseStore>();
    return g_instance;
}

// Passing null makes the next Instance call create a new default store. Callers that still hold
// the old pointer keep that store alive, and callbacks set on it are not carried over.
void PurchaseStore::SetInstance(std::shared_ptr<PurchaseStore> store) {
    std::lock_guard lock(g_instanceMutex);
    g_instance = std::move(store);
}

}  // namespace platform
