#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Debug.h"
#include "sdk/config/ConfigExceptions.h"
#include "sdk/config/Serialization/MemberTable.h"
#include "sdk/config/Serialization/ScalarReaders.h"
#include "sdk/config/Serialization/SerializationExtensions.h"

namespace Nuvio::Sdk::Configuration {

// A member that takes part, with its JSON name and creation handling.
template <class T>
struct SerializableMember {
    std::shared_ptr<ConfigMember<T>> Member;
    std::string JsonName;
    bool Replace = false;  // reading builds a new value instead of filling the current one
};

// The members of T that take part in reading and writing, in declaration order.
template <class T>
class SerializableMembers {
public:
    std::vector<SerializableMember<T>> Members;

    // Exact JSON name first, then ignoring case; none when no member matches.
    const SerializableMember<T>* Find(std::string_view name) const {
        for (const auto& m : Members) {
            if (m.JsonName == name) return &m;
        }
        for (const auto& m : Members) {
            if (ScalarReaders::EqualsIgnoreCase(m.JsonName, name)) return &m;
        }
        return nullptr;
    }
};

// Decides which declared members of a config type take part and how each is read.
class ConfigContractResolver {
public:
    // Built once per type on first use.
    template <class T>
    static const SerializableMembers<T>& GetSerializableMembers() {
        static const SerializableMembers<T> members = Build<T>();
        return members;
    }

    static bool IsDictionary(Type type) { return type.Has(TypeTraits::Dictionary); }
    static bool IsSet(Type type) { return type.Has(TypeTraits::Set); }
    // The member carries one of the JSON library's own attributes.
    static bool HasJsonAttribute(const MemberDeclaration& declaration) {
        return declaration.Has(MemberMarker::JsonProperty) || declaration.Has(MemberMarker::JsonConverter) ||
               declaration.Has(MemberMarker::JsonIgnore);
    }

private:
    template <class T>
    static SerializableMembers<T> Build() {
        SerializableMembers<T> result;
        MemberTable<T> table;
        try {
            T::DescribeMembers(table);
            table.Finish();
        } catch (const std::exception& e) {
            engine::Debug::LogError(ExceptionFullText(e));
            return result;
        }
        const std::string typeName = Type::Of<T>().FullName();
        for (const auto& member : table.Members()) {
            const MemberDeclaration& d = member->Declaration;
            if (!PropertyScanner::IsValid(d)) continue;
            if (d.Has(MemberMarker::SerializeReference)) continue;
            if (member->MemberType.IsNone()) {
                engine::Debug::LogError("Member " + d.Name + " in type " + typeName +
                                        " has no type. This is unexpected and may cause issues.");
                continue;
            }
            if (!SerializationExtensions::IsTypeSupported(member->MemberType)) continue;
            if (d.Has(MemberMarker::JsonIgnore)) continue;
            SerializableMember<T> entry;
            entry.Member = member;
            entry.JsonName = d.Has(MemberMarker::JsonProperty) && !d.JsonName.empty() ? d.JsonName : d.Name;
            entry.Replace = d.IsFixedArray || (!HasJsonAttribute(d) && (IsDictionary(member->MemberType) ||
                                                                         IsSet(member->MemberType)));
            bool duplicate = false;
            for (const auto& existing : result.Members) duplicate = duplicate || existing.JsonName == entry.JsonName;
            if (duplicate) {
                engine::Debug::LogError("A member with the name '" + entry.JsonName + "' already exists on '" +
                                        typeName + "'.");
                continue;
            }
            result.Members.push_back(std::move(entry));
        }
        return result;
    }
};

}  // namespace Nuvio::Sdk::Configuration
