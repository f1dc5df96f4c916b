// What the purchase store hands back is outside input: product lists, prices, purchase and
// restore records and the VIP's saved grant date. Whatever arrives, the shop never faults,
// a malformed record grants nothing, a payment is granted at most once, and the VIP's
// catch-up stays bounded.
//
// Input: lines; "P<id>|<price text>|<price>|<purchased>" a product, "R<id>|<transaction>|
// <restored>" a purchase record, "S<text>" the VIP's last grant date.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/ObjectRegistry.h"
#include "engine/Runtime.h"
#include "framework/Flow/FSMManager.h"
#include "framework/Save/SaveManager.h"
#include "monetisation/Shop/IAPManager.h"
#include "platform/culture/CultureInfo.h"
#include "platform/culture/DateTime.h"
#include "platform/culture/LocalTimeZone.h"
#include "platform/save/SaveFileStore.h"
#include "platform/store/ScriptablePurchaseStore.h"

namespace {

// Counts grants and hands out nothing, so the number of daily rewards given for one input can be
// read back afterwards.
class CountingReward : public ShopReward_Subscription {
public:
    int32_t m_Given = 0;
    void GiveReward() override { ++m_Given; }
};

// Empty pieces in the middle are kept, a trailing one is not: "a||b" gives "a", "", "b", while
// "a|" gives only "a" and an empty line gives no parts.
std::vector<std::string> Split(const std::string& _Line) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(_Line);
    while (std::getline(in, part, '|')) parts.push_back(part);
    return parts;
}

// A missing column reads as empty text, so a line cut short still becomes a record with blank
// fields and reaches the shop instead of being dropped.
std::string Field(const std::vector<std::string>& _Parts, size_t _Index) {
    return _Index < _Parts.size() ? _Parts[_Index] : std::string();
}

// Holds what is built once and shared by all inputs. Packs and the VIP data point at rewards they
// do not own; the rewards are declared before them and so are destroyed after them.
struct World {
    std::filesystem::path dir;
    std::unique_ptr<engine::Runtime> runtime;
    std::vector<std::unique_ptr<ShopReward>> rewards;
    std::vector<std::unique_ptr<IAPData_Single>> packs;
    std::unique_ptr<IAPData_Subscription> vip;
    CountingReward* daily = nullptr;

    World() {
        engine::Debug::SetConsoleEnabled(false);
        // The process id keeps fuzzers running side by side from deleting each other's save
        // directory.
        dir = std::filesystem::temp_directory_path() / ("outpost-fuzz-store-" + std::to_string(::getpid()));
        engine::Application::SetPersistentDataPath(dir.string());
        platform::CultureInfo::SetCurrentCulture(platform::CultureInfo::InvariantCulture());
        platform::LocalTimeZone::UseFixedOffset(platform::TimeSpan());
        // Clock, time zone and culture are all pinned, so an input gives the same dates and prices
        // on every run and a failure can be replayed.
        const int64_t ticks = platform::DateTime(2024, 3, 15, 14, 5, 9, 0, platform::DateTimeKind::Utc).Ticks();
        platform::DateTime::SetClock([ticks] { return ticks; });
        runtime = std::make_unique<engine::Runtime>();
        // The order matters: the entry point below picks packs by index, 0 and 1 as ticket packs,
        // 2 as the starter pack and 3 as the no-ads pack.
        for (const char* id : {"gems_1", "gems_10", "starter", "noads"}) {
            auto pack = std::make_unique<IAPData_Single>();
            pack->m_BundleID = id;
            auto reward = std::make_unique<ShopReward_MachineCapacity>();
            reward->m_CapacityUpgradeValue = 1;
            pack->m_Rewards.push_back(reward.get());
            rewards.push_back(std::move(reward));
            packs.push_back(std::move(pack));
        }
        vip = std::make_unique<IAPData_Subscription>();
        vip->m_SubData = {{7, "vip_week"}, {30, "vip_month"}, {365, "vip_year"}};
        auto counting = std::make_unique<CountingReward>();
        counting->m_IsRewardDaily = true;
        // The raw pointers are taken before ownership moves into the list. Moving a unique_ptr
        // leaves the object where it is, so they stay valid.
        daily = counting.get();
        vip->m_Rewards.push_back(counting.get());
        rewards.push_back(std::move(counting));
    }
};

World& TheWorld() {
    static World world;
    return world;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    World& world = TheWorld();
    // Starts each input from an empty directory, so nothing saved for an earlier input can change
    // the result of this one.
    std::filesystem::remove_all(world.dir);
    std::filesystem::create_directories(world.dir);
    platform::SaveFileStore::Options options;
    options.flushToDisk = false;
    SaveManager::SetStore(std::make_shared<platform::SaveFileStore>(world.dir.string(), options));
    world.daily->m_Given = 0;

    std::vector<platform::StoreProduct> products;
    std::vector<platform::StorePurchase> records;
    std::string subscriptionDate;
    bool hasSubscriptionDate = false;
    std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
    // Reading stops as soon as either list holds 64 entries, which bounds the work per input;
    // later lines, an S line included, are then ignored.
    for (std::string line; std::getline(lines, line) && records.size() < 64 && products.size() < 64;) {
        if (line.empty()) continue;
        // The first character selects the kind and the rest is split: "Pgems_1|$1|0.99|1" becomes
        // id gems_1, text "$1", price 0.99 and already purchased. Empty lines were skipped above,
        // so line[0] and substr(1) are valid.
        const std::vector<std::string> parts = Split(line.substr(1));
        if (line[0] == 'P') {
            platform::StoreProduct product;
            product.StoreId = Field(parts, 0);
            product.LocalizedPriceText = Field(parts, 1);
            // strtod never throws: text without a number gives 0, "1.5x" gives 1.5, and "nan" or
            // "inf" are accepted, so odd prices reach the shop too.
            product.Price = std::strtod(Field(parts, 2).c_str(), nullptr);
            product.AlreadyPurchased = Field(parts, 3) == "1";
            products.push_back(product);
        } else if (line[0] == 'R') {
            records.push_back({Field(parts, 0), Field(parts, 1), Field(parts, 2) == "1", ""});
        } else if (line[0] == 'S') {
            subscriptionDate = line.substr(1);
            hasSubscriptionDate = true;
        }
    }

    // The store is filled and installed before the shop object is created, so the shop can find it
    // from its first call on.
    auto store = std::make_shared<platform::ScriptablePurchaseStore>();
    store->SetProducts(products);
    platform::PurchaseStore::SetInstance(store);
    SaveManager* save;
    IAPManager* shop;
    {
        // Both managers wake when this scope closes, by which time the shop's pack lists and VIP
        // data are set.
        engine::AwakeBatch batch;
        save = engine::GameObject::Create("SaveManager")->AddComponent<SaveManager>();
        shop = engine::GameObject::Create("IAPManager")->AddComponent<IAPManager>();
        shop->m_RVTicketsPacks = {world.packs[0].get(), world.packs[1].get()};
        shop->m_StarterPacks = {world.packs[2].get()};
        shop->m_NoAdsPacks = {world.packs[3].get()};
        shop->m_SubscribePackData = world.vip.get();
    }
    // A line holding only "S" still sets the flag and stores an empty date, a different case from
    // having no saved date at all.
    if (hasSubscriptionDate) {
        save->SetSubscriptionBoughtState("vip_month", true);
        save->SaveToPlayerCache(std::string(SaveManager::c_SubLastDateTimeKey), platform::SaveValue(subscriptionDate));
    }
    FSMManager::onGamePhaseChanged.Invoke(GamePhase::INITIALIZE, GamePhase::LOADING);
    // The phase change has run by now, so the counter holds the days caught up for the saved date,
    // however far back that date lies.
    if (world.daily->m_Given > shop->m_MaxSubscriptionCatchUpDays) std::abort();

    // Transaction ids that have already brought a grant during this input.
    std::set<std::string> paid;
    for (const platform::StorePurchase& record : records) {
        // What a delivery granted is measured as the change in the saved purchase count: 3 before
        // and 4 after means one grant.
        const int32_t before = save->GetIAPTakenCount();
        store->DeliverPurchase(record);
        const int32_t granted = save->GetIAPTakenCount() - before;
        if (granted < 0 || granted > 1) std::abort();
        if (granted == 1) {
            // Only a well-formed record of a product the shop sells, and once per payment.
            if (record.StoreId.empty() || record.TransactionId.empty()) std::abort();
            // insert reports false for an id already in the set, so a second grant for the same
            // payment aborts even if the records name different products.
            if (!paid.insert(record.TransactionId).second) std::abort();
        }
    }
    // Asks for the price of ids the shop may not sell, then of packs for which the input may have
    // listed no product.
    for (const platform::StoreProduct& product : products) (void)shop->GetPrice(product.StoreId);
    for (const auto& pack : world.packs) (void)shop->GetPromoPrice(pack.get());

    // Objects are destroyed and freed while both stores are still installed, so code that runs on
    // destruction can still reach them; the stores are dropped last.
    world.runtime->Objects().DestroyNonPersistentObjects();
    world.runtime->Objects().FreeDestroyed();
    platform::PurchaseStore::SetInstance(nullptr);
    SaveManager::SetStore(nullptr);
    return 0;
}
