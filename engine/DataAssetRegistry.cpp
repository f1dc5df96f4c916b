/*
 * Maps data asset names to factories, and types back to names. RegisterFactory fills both tables;
 * Create looks up by name and NameOf by the asset's actual type. Nothing here locks, so
 * registration must not overlap with lookups on other threads.
 */
#include "engine/DataAssetRegistry.h"

#include <map>
#include <unordered_map>

#include "engine/Debug.h"

namespace engine {
namespace {

struct Entry {
    std::type_index type;
    DataAssetRegistry::Factory factory;
};

struct Tables {
    // Ordered, so Names() comes out sorted; std::less<> allows a lookup by string_view without
    // building a string.
    std::map<std::string, Entry, std::less<>> byName;
    std::unordered_map<std::type_index, std::string> byType;
};

Tables& TheTables() {
    static Tables* tables = new Tables();  // usable from static initialisers and at exit
    return *tables;
}

}  // namespace

bool DataAssetRegistry::RegisterFactory(std::string name, std::type_index type, Factory factory) {
    Tables& t = TheTables();
    auto it = t.byName.find(name);
    if (it != t.byName.end()) {
        // Repeating a registration succeeds and keeps the first factory.
        if (it->second.type == type) return true;
        Debug::LogError("Data asset type name '" + name + "' is already registered for another type");
        return false;
    }
    // Copies the name, because the next line moves it away. An existing entry is kept, so a type
    // registered under two names reports the first.
    t.byType.emplace(type, name);
    t.byName.emplace(std::move(name), Entry{type, factory});
    return true;
}

bool DataAssetRegistry::IsRegistered(std::string_view name) {
    return TheTables().byName.find(name) != TheTables().byName.end();
}

std::unique_ptr<DataAsset> DataAssetRegistry::Create(std::string_view name) {
    auto& byName = TheTables().byName;
    auto it = byName.find(name);
    if (it == byName.end()) return nullptr;
    return it->second.factory();
}

std::string DataAssetRegistry::NameOf(const DataAsset& asset) {
    auto& byType = TheTables().byType;
    // typeid of a reference to a polymorphic object gives its derived type, not DataAsset.
    auto it = byType.find(std::type_index(typeid(asset)));
    return it == byType.end() ? std::string() : it->second;
}

std::vector<std::string> DataAssetRegistry::Names() {
    std::vector<std::string> names;
    for (auto& [name, entry] : TheTables().byName) names.push_back(name);
    return names;
}

}  // namespace engine
