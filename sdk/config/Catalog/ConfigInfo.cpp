/*
 * Keeps a process-wide table of config type readers and decides which types may serve as configs.
 * A registration stores its entry, attaches the attribute and then raises a generation number, so
 * that the next ConfigTypes() rebuilds its cached list. Lookup by id walks that list, while Read
 * checks the type before it runs the stored reader.
 */
#include "sdk/config/Catalog/ConfigInfo.h"

#include <mutex>
#include <unordered_map>

#include "sdk/config/Expandable/ExpandableConfig.h"
#include "sdk/config/Patching/PatchingConfig.h"

namespace Nuvio::Sdk::Configuration {

namespace {

// The registered entries (never removed) and the list of valid types built from them,
// each under its own lock: building the list looks entries up.
struct Registry {
    std::mutex entriesMutex;
    // Held as void because Entry is private to ConfigInfo; AddEntry and FindEntry do the
    // conversion.
    std::unordered_map<Foundation::Type, std::shared_ptr<const void>> entries;

    std::mutex listMutex;
    // The list is stale while the two numbers differ. The two built-in types raise this to 3 and
    // the first build records 3; another registration makes 4 and forces a rebuild.
    uint64_t generation = 1;
    uint64_t builtGeneration = 0;
    std::vector<Foundation::Type> configTypes;
};

Registry& TheRegistry() {
    // Never deleted, so lookups still work while static objects are destroyed at exit.
    static auto* registry = new Registry();
    return *registry;
}

}  // namespace

void ConfigInfo::EnsureBuiltInTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        // RegisterType, not Register: Register would enter this call_once again from inside it and
        // hang.
        RegisterType<PatchingConfig>({PatchingConfig::ConfigId, false, {}});
        RegisterType<ExpandableConfig>({ExpandableConfig::ConfigId, false, {}});
    });
}

bool ConfigInfo::AddEntry(Foundation::Type type, Entry entry) {
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.entriesMutex);
    // emplace keeps the first entry; on false, RegisterType stops before attaching a second
    // attribute.
    return registry.entries.emplace(type, std::make_shared<const Entry>(std::move(entry))).second;
}

std::shared_ptr<const ConfigInfo::Entry> ConfigInfo::FindEntry(Foundation::Type type) {
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.entriesMutex);
    auto it = registry.entries.find(type);
    if (it == registry.entries.end()) return nullptr;
    return std::static_pointer_cast<const Entry>(it->second);
}

void ConfigInfo::TypesChanged() {
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.listMutex);
    ++registry.generation;
}

std::vector<Foundation::Type> ConfigInfo::ConfigTypes() {
    EnsureBuiltInTypes();
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.listMutex);
    if (registry.builtGeneration != registry.generation) {
        registry.configTypes.clear();
        for (Foundation::Type type : Foundation::ReflectionUtility::GetTypesWithAttribute<ConfigAttribute>()) {
            // This takes entriesMutex while listMutex is held, so never lock them in the opposite
            // order.
            if (IsValidConfigType(type)) registry.configTypes.push_back(type);
        }
        registry.builtGeneration = registry.generation;
    }
    return registry.configTypes;
}

const ConfigAttribute& ConfigInfo::GetConfigAttribute(Foundation::Type type) {
    if (type == nullptr) throw ArgumentNullException("type");
    EnsureBuiltInTypes();  // the built-in config types carry their attribute from the first question on
    if (type->IsAbstract()) throw InvalidConfigTypeException(type, "Config Type must not be abstract.");
    if (auto entry = FindEntry(type); entry && entry->IsEngineObject) {
        throw InvalidConfigTypeException(type, "Config Type must not derive from the engine's Object.");
    }
    const ConfigAttribute* attribute = type->GetAttribute<ConfigAttribute>();
    if (attribute == nullptr) throw InvalidConfigTypeException(type, "Config Type must have a ConfigAttribute.");
    return *attribute;
}

bool ConfigInfo::IsValidConfigType(Foundation::Type type) {
    try {
        GetConfigAttribute(type);
        return true;
    } catch (const InvalidConfigTypeException&) {
        // A null type still raises ArgumentNullException.
        return false;
    }
}

Foundation::Type ConfigInfo::GetConfigType(const std::string& configTypeId) {
    for (Foundation::Type type : ConfigTypes()) {
        if (GetConfigAttribute(type).Id == configTypeId) return type;
    }
    return nullptr;
}

ConfigObject ConfigInfo::Read(Foundation::Type type, const Json* content, const JsonSerializer& serializer) {
    GetConfigAttribute(type);
    auto entry = FindEntry(type);
    // The reader is empty when T is abstract or lacks a default constructor or member table.
    if (!entry || !entry->Read) {
        throw InvalidConfigTypeException(type, "Config Type must be registered through ConfigInfo::Register.");
    }
    return entry->Read(content, serializer);
}

}  // namespace Nuvio::Sdk::Configuration
