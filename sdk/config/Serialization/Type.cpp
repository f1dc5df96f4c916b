/*
 * Keeps one Info record per C++ type in a process-wide table, and Type is a thin pointer to such a
 * record. Records are created on first request, while only Register makes a type findable by name.
 * The table's mutex guards both maps; traits are atomic because they are read without it.
 */
#include "sdk/config/Serialization/Type.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "sdk/config/ConfigExceptions.h"

namespace Nuvio::Sdk::Configuration {

struct Type::Info {
    std::type_index Index;
    std::string FullName;
    std::atomic<uint32_t> Traits{0};
};

namespace {

// ByIndex owns the records and nothing removes them, so the raw pointers in ByName and in each
// Type stay valid.
struct Table {
    std::mutex Mutex;
    std::unordered_map<std::type_index, std::unique_ptr<Type::Info>> ByIndex;
    std::map<std::string, const Type::Info*, std::less<>> ByName;
};

Table& GetTable() {
    static auto* table = new Table();
    return *table;
}

Type::Info* InfoFor(Table& table, const std::type_info& type) {
    // The caller must hold the table's mutex. operator[] leaves a null slot for a new type, filled
    // on the next line.
    auto& slot = table.ByIndex[std::type_index(type)];
    if (!slot) slot.reset(new Type::Info{std::type_index(type), FullTypeName(type)});
    return slot.get();
}

const std::string& EmptyName() {
    static const std::string empty;
    return empty;
}

}  // namespace

Type Type::FromTypeInfo(const std::type_info& type) {
    auto& table = GetTable();
    std::lock_guard lock(table.Mutex);
    return Type(InfoFor(table, type));
}

Type Type::Find(std::string_view fullName) { return TypeRegistry::Find(fullName); }

const std::string& Type::FullName() const { return _info ? _info->FullName : EmptyName(); }

std::string Type::Name() const {
    const std::string& full = FullName();
    auto dot = full.rfind('.');
    return dot == std::string::npos ? full : full.substr(dot + 1);
}

std::type_index Type::Index() const { return _info ? _info->Index : std::type_index(typeid(void)); }

TypeTraits Type::Traits() const {
    return _info ? static_cast<TypeTraits>(_info->Traits.load(std::memory_order_acquire)) : TypeTraits::None;
}

// The type must not be none. The const_cast is valid because InfoFor creates records as non-const;
// the store replaces earlier traits rather than adding to them.
Type Type::WithTraits(Type type, TypeTraits traits) {
    const_cast<Info*>(type._info)->Traits.store(static_cast<uint32_t>(traits), std::memory_order_release);
    return type;
}

// Follows std::type_index, not the name, so the order can differ between runs.
bool Type::operator<(const Type& other) const { return Index() < other.Index(); }

Type TypeRegistry::Register(const std::type_info& type, std::string fullName, std::vector<std::string> formerNames) {
    auto& table = GetTable();
    std::lock_guard lock(table.Mutex);
    Type::Info* info = InfoFor(table, type);
    if (!fullName.empty()) info->FullName = std::move(fullName);
    // The current name takes over an existing entry, whereas emplace below leaves a former name
    // with its present holder. After a rename the old name still finds the type.
    table.ByName[info->FullName] = info;
    for (auto& name : formerNames) table.ByName.emplace(std::move(name), info);
    return Type(info);
}

Type TypeRegistry::Find(std::string_view fullName) {
    auto& table = GetTable();
    std::lock_guard lock(table.Mutex);
    auto it = table.ByName.find(fullName);
    return it == table.ByName.end() ? Type() : Type(it->second);
}

}  // namespace Nuvio::Sdk::Configuration
