#pragma once

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Nuvio::Sdk::Foundation {

class ReflectionUtility;
template <class T>
class TypeRegistration;

// What the registry knows of one type: its full (dotted) name, its kind, the bases and
// interfaces it declared, its attributes, its former names and how to build it.
class TypeInfo {
public:
    using Arguments = std::vector<std::any>;
    using Factory = std::function<std::shared_ptr<void>(const Arguments&)>;
    using Caster = std::function<std::shared_ptr<void>(const std::shared_ptr<void>&)>;

    const std::string& FullName() const { return m_FullName; }
    std::type_index CppType() const { return m_CppType; }
    bool IsAbstract() const { return m_IsAbstract || m_IsInterface; }
    bool IsInterface() const { return m_IsInterface; }
    // A template family, such as a provider interface for any service type.
    bool IsGenericDefinition() const { return m_IsGenericDefinition; }
    // A type made from a template family.
    bool IsGeneric() const { return m_GenericDefinition != nullptr; }
    const TypeInfo* GenericDefinition() const { return m_GenericDefinition; }
    bool IsDataAsset() const { return m_IsDataAsset; }
    // Marked obsolete itself or through one of its base classes.
    bool IsObsolete() const;
    const std::vector<const TypeInfo*>& BaseClasses() const { return m_BaseClasses; }
    const std::vector<const TypeInfo*>& Interfaces() const { return m_Interfaces; }
    const std::vector<std::string>& FormerNames() const { return m_FormerNames; }

    // True when this type is the other one or derives from or implements it.
    bool IsAssignableTo(const TypeInfo* _other) const;

    template <class Attribute>
    const Attribute* GetAttribute() const {
        auto it = m_Attributes.find(std::type_index(typeid(Attribute)));
        return it == m_Attributes.end() ? nullptr : std::any_cast<Attribute>(&it->second);
    }
    bool HasAttribute(std::type_index _attribute) const { return m_Attributes.count(_attribute) != 0; }

private:
    friend class ReflectionUtility;
    template <class T>
    friend class TypeRegistration;

    explicit TypeInfo(std::type_index _type) : m_CppType(_type) {}

    std::string m_FullName;
    std::type_index m_CppType;
    bool m_Registered = false;
    bool m_IsAbstract = false;
    bool m_IsInterface = false;
    bool m_IsGenericDefinition = false;
    bool m_IsDataAsset = false;
    bool m_MarkedObsolete = false;
    const TypeInfo* m_GenericDefinition = nullptr;
    std::vector<const TypeInfo*> m_BaseClasses;
    std::vector<const TypeInfo*> m_Interfaces;
    std::vector<std::string> m_FormerNames;
    std::unordered_map<std::type_index, std::any> m_Attributes;
    // Constructors by argument signature (the argument types in order).
    std::vector<std::pair<std::vector<std::type_index>, Factory>> m_Constructors;
    // From a pointer to this type to a pointer to one of its bases.
    std::unordered_map<std::type_index, Caster> m_Casters;
};

using Type = const TypeInfo*;

}  // namespace Nuvio::Sdk::Foundation
