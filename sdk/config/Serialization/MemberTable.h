#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "sdk/config/Json.h"
#include "sdk/config/Serialization/MemberDeclaration.h"
#include "sdk/config/Serialization/Type.h"

namespace Nuvio::Sdk::Configuration {

struct SerializationState;
template <class T>
class MemberTable;

// A config type lists its members once, in declaration order:
//   struct MyConfig {
//       bool Enabled = true;
//       static void DescribeMembers(MemberTable<MyConfig>& t) { t.Field("Enabled", &MyConfig::Enabled); }
//   };
template <class T>
concept HasMemberTable = requires(MemberTable<T>& table) { T::DescribeMembers(table); };

// One declared member of T: its declaration and how to read and write it.
template <class T>
class ConfigMember {
public:
    virtual ~ConfigMember() = default;
    MemberDeclaration Declaration;
    Type MemberType;

    // Reads the JSON into the member of obj. With `replace`, a new value is read and
    // assigned; otherwise the current value is filled in place.
    virtual void Read(const Json& json, T& obj, SerializationState& state, bool replace) const = 0;
    virtual Json Write(const T& obj, SerializationState& state) const = 0;
};

// Fluent options of a declared member.
class MemberOptions {
public:
    explicit MemberOptions(MemberDeclaration& declaration) : _d(declaration) {}

    // A field's visibility (both accessors of a property).
    MemberOptions& Access(MemberAccess access) {
        _d.GetterAccess = _d.SetterAccess = access;
        return *this;
    }
    MemberOptions& Private() { return Access(MemberAccess::Private); }
    MemberOptions& NonPublic() { return Access(MemberAccess::Protected); }
    MemberOptions& Getter(MemberAccess access) {
        _d.GetterAccess = access;
        return *this;
    }
    MemberOptions& Setter(MemberAccess access) {
        _d.SetterAccess = access;
        return *this;
    }
    MemberOptions& Mark(MemberMarker marker) {
        _d.Markers = _d.Markers | marker;
        return *this;
    }
    // An automatic property whose hidden backing field carries these markers.
    MemberOptions& BackingField(MemberMarker markers = MemberMarker::None) {
        _d.HasBackingField = true;
        _d.BackingFieldMarkers = markers;
        return *this;
    }
    // The JSON library's property attribute with another JSON name.
    MemberOptions& JsonName(std::string name) {
        _d.JsonName = std::move(name);
        return Mark(MemberMarker::JsonProperty);
    }
    MemberOptions& Ignore() { return Mark(MemberMarker::JsonIgnore); }
    // A fixed-size array in the data model: reading always replaces it.
    MemberOptions& FixedArray() {
        _d.IsFixedArray = true;
        return *this;
    }

private:
    MemberDeclaration& _d;
};

namespace detail {

// Fills an object of a type with a member table from a JSON object (ConfigValue.h).
// `typeChecked`: a leading "$type" was already resolved by the caller.
template <class T>
void PopulateObject(const Json& json, T& obj, SerializationState& state, bool typeChecked);
template <class T>
Json WriteObject(const T& obj, SerializationState& state);

template <class T, class M>
void ReadMember(const Json& json, M& slot, SerializationState& state);
template <class M>
Json WriteMember(const M& value, SerializationState& state);

template <class T, class M>
class FieldMember final : public ConfigMember<T> {
public:
    explicit FieldMember(M T::*pointer) : _pointer(pointer) {}
    void Read(const Json& json, T& obj, SerializationState& state, bool replace) const override {
        if (replace) {
            M fresh{};
            ReadMember<T>(json, fresh, state);
            obj.*_pointer = std::move(fresh);
        } else {
            ReadMember<T>(json, obj.*_pointer, state);
        }
    }
    Json Write(const T& obj, SerializationState& state) const override { return WriteMember(obj.*_pointer, state); }

private:
    M T::*_pointer;
};

template <class T, class M>
class PropertyMember final : public ConfigMember<T> {
public:
    PropertyMember(std::function<M(const T&)> getter, std::function<void(T&, M)> setter)
        : _getter(std::move(getter)), _setter(std::move(setter)) {}
    void Read(const Json& json, T& obj, SerializationState& state, bool replace) const override {
        M value = replace ? M{} : _getter(obj);
        ReadMember<T>(json, value, state);
        _setter(obj, std::move(value));
    }
    Json Write(const T& obj, SerializationState& state) const override { return WriteMember(_getter(obj), state); }

private:
    std::function<M(const T&)> _getter;
    std::function<void(T&, M)> _setter;
};

// A member of base B seen through the derived type T.
template <class T, class B>
class BaseMember final : public ConfigMember<T> {
public:
    explicit BaseMember(std::shared_ptr<ConfigMember<B>> inner) : _inner(std::move(inner)) {
        this->Declaration = _inner->Declaration;
        this->Declaration.DeclaredInBase = true;
        this->MemberType = _inner->MemberType;
    }
    void Read(const Json& json, T& obj, SerializationState& state, bool replace) const override {
        _inner->Read(json, static_cast<B&>(obj), state, replace);
    }
    Json Write(const T& obj, SerializationState& state) const override {
        return _inner->Write(static_cast<const B&>(obj), state);
    }

private:
    std::shared_ptr<ConfigMember<B>> _inner;
};

}  // namespace detail

// The declared members of T, built by T::DescribeMembers.
template <class T>
class MemberTable {
public:
    // A field (public unless told otherwise).
    template <class M>
    MemberOptions Field(std::string name, M T::*pointer) {
        auto member = std::make_shared<detail::FieldMember<T, M>>(pointer);
        return Add<M>(std::move(member), std::move(name), false);
    }

    // A property read through a getter and written through a setter, each any callable
    // (member functions included): getter(const T&) -> M, setter(T&, M).
    template <class Getter, class Setter>
    MemberOptions Property(std::string name, Getter getter, Setter setter) {
        using M = std::remove_cvref_t<std::invoke_result_t<Getter, const T&>>;
        std::function<M(const T&)> get = [getter](const T& obj) -> M { return std::invoke(getter, obj); };
        std::function<void(T&, M)> set = [setter](T& obj, M value) { std::invoke(setter, obj, std::move(value)); };
        auto member = std::make_shared<detail::PropertyMember<T, M>>(std::move(get), std::move(set));
        return Add<M>(std::move(member), std::move(name), true);
    }

    // The members of a base class, after T's own (private base members are not seen).
    template <class B>
        requires std::derived_from<T, B> && HasMemberTable<B>
    void Base() {
        _bases.push_back([](MemberTable<T>& table) {
            MemberTable<B> baseTable;
            B::DescribeMembers(baseTable);
            baseTable.Finish();
            for (auto& inner : baseTable.Members()) {
                table._members.push_back(std::make_shared<detail::BaseMember<T, B>>(inner));
            }
        });
    }

    const std::vector<std::shared_ptr<ConfigMember<T>>>& Members() const { return _members; }

    void Finish() {
        auto bases = std::move(_bases);
        for (auto& add : bases) add(*this);
    }

private:
    template <class M>
    MemberOptions Add(std::shared_ptr<ConfigMember<T>> member, std::string name, bool isProperty) {
        member->Declaration.Name = std::move(name);
        member->Declaration.IsProperty = isProperty;
        member->MemberType = Type::Of<M>();
        _members.push_back(member);
        return MemberOptions(member->Declaration);
    }

    std::vector<std::shared_ptr<ConfigMember<T>>> _members;
    std::vector<std::function<void(MemberTable<T>&)>> _bases;
};

}  // namespace Nuvio::Sdk::Configuration
