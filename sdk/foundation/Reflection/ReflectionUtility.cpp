/*
 * Keeps the process-wide table of registered types and answers lookups, subtype queries and
 * creation requests from it. Registration first obtains a TypeInfo through Entry, then
 * BeginRegistration gives it a name and a place in the listing; entries that were only mentioned
 * as bases stay out of both. Queries work on a snapshot from TypeCache and follow the base and
 * interface pointers stored in each TypeInfo. CreateInstance and Cast use the factories and
 * casters that the registration templates stored. A shared mutex guards the tables and is not
 * recursive, so methods holding it must not call others that lock it.
 */
#include "sdk/foundation/Reflection/ReflectionUtility.h"

#include <mutex>
#include <shared_mutex>
#include <unordered_map>

#include "sdk/foundation/Logging/LoggerFactory.h"

namespace Nuvio::Sdk::Foundation {

namespace {

// byCppType owns the entries; the other containers hold plain pointers to them. Entries are never
// removed, and the unique_ptr keeps their addresses stable when the map rehashes.
struct Registry {
    std::shared_mutex mutex;
    std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> byCppType;
    std::unordered_map<std::string, TypeInfo*> byName;
    std::vector<TypeInfo*> order;
    std::vector<std::pair<std::string, TypeInfo*>> formerNames;  // later entries replace earlier ones
};

Registry& TheRegistry() {
    // Never deleted, so a Type pointer remains valid until the process ends.
    static auto* registry = new Registry();
    return *registry;
}

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

bool TypeInfo::IsObsolete() const {
    if (m_MarkedObsolete) return true;
    // Only base classes pass obsolescence on; an obsolete interface does not make its implementers
    // obsolete.
    for (const auto* base : m_BaseClasses)
        if (base && base->IsObsolete()) return true;
    return false;
}

// Walks the declared bases and interfaces depth first and compares entry addresses, which works
// because each C++ type has exactly one TypeInfo. Relations that were not registered are not seen.
bool TypeInfo::IsAssignableTo(const TypeInfo* _other) const {
    if (!_other) return false;
    if (this == _other) return true;
    for (const auto* base : m_BaseClasses)
        if (base && base->IsAssignableTo(_other)) return true;
    for (const auto* iface : m_Interfaces)
        if (iface && iface->IsAssignableTo(_other)) return true;
    return false;
}

const std::vector<std::string>& ReflectionUtility::IgnoredAssemblies() {
    static const std::vector<std::string> names{"corelib", "System", "Engine.Runtime", "Engine.Editor", "Scripting"};
    return names;
}

const std::vector<std::string>& ReflectionUtility::IgnoredAssembliesFamily() {
    // The trailing dot limits a match to whole name parts: "Engine.Physics" is ignored, but
    // "EngineTools" and plain "Engine" are not.
    static const std::vector<std::string> prefixes{"System.", "Runtime.", "Engine.", "Editor.",
                                                   "Scripting.", "Build.", "Testing."};
    return prefixes;
}

bool ReflectionUtility::IsIgnoredModule(const std::string& _moduleName) {
    for (const auto& name : IgnoredAssemblies())
        if (_moduleName == name) return true;
    for (const auto& prefix : IgnoredAssembliesFamily())
        if (StartsWith(_moduleName, prefix)) return true;
    return false;
}

bool ReflectionUtility::RegisterModule(const std::string& _moduleName, const std::function<void()>& _fill) {
    // An empty function counts as not taken, just like an ignored module.
    if (IsIgnoredModule(_moduleName) || !_fill) return false;
    try {
        _fill();
        return true;
    } catch (const std::exception& e) {
        Logging::LoggerFactory::Create<ReflectionUtility>()->LogWarning("Skipping the types of module " + _moduleName +
                                                                        ": " + e.what());
        return false;
    }
}

TypeInfo* ReflectionUtility::Entry(std::type_index _type) {
    auto& registry = TheRegistry();
    {
        // Known types are the common case and need only the shared lock.
        std::shared_lock lock(registry.mutex);
        auto it = registry.byCppType.find(_type);
        if (it != registry.byCppType.end()) return it->second.get();
    }
    // A shared lock cannot be upgraded, so another thread may have added the type between the two
    // locks; the slot is therefore checked again before filling it.
    std::unique_lock lock(registry.mutex);
    auto& slot = registry.byCppType[_type];
    if (!slot) {
        // Uses new because the TypeInfo constructor is private and std::make_unique could not
        // reach it.
        slot.reset(new TypeInfo(_type));
        slot->m_FullName = TypeName::OfMangled(_type.name());  // until it registers under its own name
    }
    return slot.get();
}

TypeInfo& ReflectionUtility::BeginRegistration(std::type_index _type, std::string _fullName) {
    // Must come before the lock below, since Entry locks the same mutex.
    TypeInfo* info = Entry(_type);
    auto& registry = TheRegistry();
    std::unique_lock lock(registry.mutex);
    // A repeated registration gets the existing entry and its new name is ignored, so the type is
    // listed only once.
    if (info->m_Registered) return *info;
    info->m_Registered = true;
    info->m_FullName = std::move(_fullName);
    registry.order.push_back(info);
    // If two types register as "A.B", GetType finds the first, while TypeCache lists both.
    registry.byName.emplace(info->m_FullName, info);  // the first type of a name keeps it
    return *info;
}

void ReflectionUtility::AddFormerName(TypeInfo& _info, std::string _previousName) {
    auto& registry = TheRegistry();
    std::unique_lock lock(registry.mutex);
    // Copies the name here because the next statement moves it away.
    _info.m_FormerNames.push_back(_previousName);
    registry.formerNames.emplace_back(std::move(_previousName), &_info);
}

Type ReflectionUtility::GetType(const std::string& _fullName) {
    auto& registry = TheRegistry();
    std::shared_lock lock(registry.mutex);
    if (auto it = registry.byName.find(_fullName); it != registry.byName.end()) return it->second;
    // Current names win over former ones. Searching backwards makes the latest claim count: if
    // "Old" was given to A and then to B, B is returned.
    for (auto it = registry.formerNames.rbegin(); it != registry.formerNames.rend(); ++it)
        if (it->first == _fullName) return it->second;
    return nullptr;
}

// Unlike Entry, this never creates an entry, but it can return one that has not been registered
// yet.
Type ReflectionUtility::Find(std::type_index _type) {
    auto& registry = TheRegistry();
    std::shared_lock lock(registry.mutex);
    auto it = registry.byCppType.find(_type);
    return it == registry.byCppType.end() ? nullptr : it->second.get();
}

std::vector<Type> ReflectionUtility::TypeCache() {
    auto& registry = TheRegistry();
    std::shared_lock lock(registry.mutex);
    // Returns a copy, so callers can iterate without holding the lock and call other locking
    // methods meanwhile.
    return std::vector<Type>(registry.order.begin(), registry.order.end());
}

std::vector<std::pair<std::string, Type>> ReflectionUtility::FormerlyKnownAsSupport() {
    auto& registry = TheRegistry();
    std::shared_lock lock(registry.mutex);
    std::vector<std::pair<std::string, Type>> result;
    for (const auto& [name, type] : registry.formerNames) {
        bool replaced = false;
        // A later claim replaces the type but keeps the name's first position: (X,A), (Y,B), (X,C)
        // gives (X,C), (Y,B), in line with GetType.
        for (auto& entry : result)
            if (entry.first == name) {
                entry.second = type;
                replaced = true;
            }
        if (!replaced) result.emplace_back(name, type);
    }
    return result;
}

bool ReflectionUtility::PassesFilter(const TypeInfo& _type, TypeFilters _filter) {
    // No flag lets a template family through.
    if (_type.IsGenericDefinition()) return false;
    // IsAbstract is also true for interfaces, so IncludeInterfaces alone still drops them here.
    if (_type.IsAbstract() && !HasFlag(_filter, TypeFilters::IncludeAbstract)) return false;
    if (_type.IsInterface() && !HasFlag(_filter, TypeFilters::IncludeInterfaces)) return false;
    if (_type.IsGeneric() && HasFlag(_filter, TypeFilters::ExcludeGeneric)) return false;
    if (HasFlag(_filter, TypeFilters::ExcludeObsolete) && _type.IsObsolete()) return false;
    return true;
}

namespace {
// Whether the type, one of its base classes or one of its interfaces is made from the
// template family.
bool MadeFrom(const TypeInfo& type, const TypeInfo* definition) {
    // The definition must not be null, or every type without a template family would match;
    // GetImplementingTypes rules that out.
    if (type.GenericDefinition() == definition) return true;
    for (const auto* base : type.BaseClasses())
        if (base && MadeFrom(*base, definition)) return true;
    for (const auto* iface : type.Interfaces())
        if (iface && MadeFrom(*iface, definition)) return true;
    return false;
}
}  // namespace

std::vector<Type> ReflectionUtility::GetImplementingTypes(Type _baseType, TypeFilters _filter) {
    std::vector<Type> result;
    if (!_baseType) return result;
    for (Type type : TypeCache()) {
        if (!PassesFilter(*type, _filter)) continue;
        // IsAssignableTo holds for the type itself, so a concrete registered _baseType appears in
        // its own result.
        bool related = _baseType->IsGenericDefinition() ? MadeFrom(*type, _baseType) : type->IsAssignableTo(_baseType);
        if (related) result.push_back(type);
    }
    return result;
}

// Looks only at attributes set on the type itself; those of its bases are not inherited.
std::vector<Type> ReflectionUtility::TypesWithAttribute(std::type_index _attribute, TypeFilters _filter) {
    std::vector<Type> result;
    for (Type type : TypeCache())
        if (PassesFilter(*type, _filter) && type->HasAttribute(_attribute)) result.push_back(type);
    return result;
}

std::shared_ptr<void> ReflectionUtility::CreateInstance(Type _type, const TypeInfo::Arguments& _args) {
    if (!_type) return nullptr;
    static const TypeInfo::Arguments none;
    // Both operands are const lvalues, so the reference binds without copying the arguments.
    const TypeInfo::Arguments& args = _type->IsDataAsset() ? none : _args;
    if (!_type->IsAbstract())
        for (const auto& [signature, factory] : _type->m_Constructors)
            if (signature.size() == args.size())
                if (auto object = factory(args)) return object;
    throw MissingConstructorException("Constructor on type '" + _type->FullName() + "' not found.");
}

// The object must really point to a _type, since shared_ptr<void> carries no type to check. Each
// step goes through a registered caster, because a base may lie at a different address within the
// object. For C deriving from B deriving from A, C's caster yields a B pointer and the recursive
// call takes it on to A.
std::shared_ptr<void> ReflectionUtility::Cast(Type _type, const std::shared_ptr<void>& _object,
                                              std::type_index _target) {
    if (!_type || !_object) return nullptr;
    if (_type->CppType() == _target) return _object;
    for (const auto& [base, caster] : _type->m_Casters) {
        Type baseType = Find(base);
        if (!baseType) continue;
        if (auto cast = Cast(baseType, caster(_object), _target)) return cast;
    }
    return nullptr;
}

}  // namespace Nuvio::Sdk::Foundation
