/*
 * Converts JSON to typed config values and back, with the code for each type chosen at compile
 * time. ReadValue and WriteValue ask the serializer's converters first and then use the
 * ConfigValue specialisation; containers and objects call them again for their parts. The shared
 * SerializationState carries the serializer and the current path, which each nested step extends
 * and then restores, while Guarded confines an error to one item, entry or member. Deserialize,
 * Populate and Serialize start the walk with an empty path.
 */
#pragma once

// How each kind of member value is read from and written to JSON. Included by
// JsonSerializer.h; config code includes that header.

#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "sdk/config/ConfigExceptions.h"
#include "sdk/config/Converters/JsonReaderExtension.h"
#include "sdk/config/Serialization/ConfigContractResolver.h"
#include "sdk/config/Serialization/ConfigEnum.h"
#include "sdk/config/Serialization/JsonSerializer.h"
#include "sdk/config/Serialization/MemberTable.h"
#include "sdk/config/Serialization/PolymorphicTypes.h"
#include "sdk/config/Serialization/ScalarReaders.h"

namespace Nuvio::Sdk::Configuration {

// Reads and writes one kind of value. `Read` fills `value` (which holds the current
// value) from the JSON, raising on a bad value; `Write` gives its JSON form.
template <class T, class Enable = void>
struct ConfigValue {
    // False marks a type without a reader. The shared_ptr specialisation for plain values requires
    // Known, so a pointer to such a type ends in this template too.
    static constexpr bool Known = false;
    // The body compiles for every T, so missing support appears as an error for that value at run
    // time and not as a failed build.
    static void Read(const Json&, T&, SerializationState&) {
        throw JsonSerializationException("No reader for type '" + Type::Of<T>().FullName() + "'.");
    }
    static Json Write(const T&, SerializationState&) {
        throw JsonSerializationException("No writer for type '" + Type::Of<T>().FullName() + "'.");
    }
};

// Converters first: the first converter of the serializer that can convert T takes over.
template <class T>
void ReadValue(const Json& json, T& value, SerializationState& state) {
    if (const JsonConverter* converter = state.Serializer.FindConverter(Type::Of<T>())) {
        // A converter that accepts the type but does not derive from JsonConverterOf<T> fails this
        // cast, and the built-in reader is used instead.
        if (auto* typed = dynamic_cast<const JsonConverterOf<T>*>(converter)) {
            // The converter also receives the current value, and what it returns replaces that
            // value.
            value = typed->ReadJson(json, value, true, state.Serializer);
            return;
        }
    }
    ConfigValue<T>::Read(json, value, state);
}

template <class T>
Json WriteValue(const T& value, SerializationState& state) {
    if (const JsonConverter* converter = state.Serializer.FindConverter(Type::Of<T>())) {
        if (auto* typed = dynamic_cast<const JsonConverterOf<T>*>(converter)) {
            return typed->WriteJson(value, state.Serializer);
        }
    }
    return ConfigValue<T>::Write(value, state);
}

namespace detail {

template <class E>
const std::type_info& DynamicTypeInfo(const E& value) {
    // For a polymorphic E this is the type of the actual object behind the reference; for other
    // types it is E itself.
    return typeid(value);
}
template <class E>
std::type_index DynamicType(const E& value) {
    return std::type_index(typeid(value));
}

template <class T, class M>
void ReadMember(const Json& json, M& slot, SerializationState& state) {
    ReadValue(json, slot, state);
}

template <class M>
Json WriteMember(const M& value, SerializationState& state) {
    return WriteValue(value, state);
}

[[noreturn]] inline void NullForValueType(std::string_view typeName) {
    // Raised by the readers of numbers, enums and bool before they assign anything, so the current
    // value stays.
    throw JsonSerializationException("Error converting value {null} to type '" + std::string(typeName) + "'.");
}

// "Full.Name, Module" -> "Full.Name".
inline std::string TypeNameFromJson(const Json& value) {
    if (!value.is_string()) {
        throw JsonSerializationException("The \"$type\" value must be a text, not " +
                                         ScalarReaders::Describe(value) + ".");
    }
    std::string name = value.get<std::string>();
    auto comma = name.find(',');
    // Everything from the first comma on is dropped, then blanks at both ends: " Game.Shop , Core"
    // becomes "Game.Shop". A name without a comma is only trimmed.
    if (comma != std::string::npos) name.resize(comma);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    while (!name.empty() && name.front() == ' ') name.erase(name.begin());
    return name;
}

[[noreturn]] inline void UnknownType(const std::string& name, const std::string& declared) {
    // Both paths raise; the registry only selects the message. A registered name is a real type in
    // the wrong place, an unregistered one cannot be resolved at all.
    if (TypeRegistry::Find(name)) {
        throw JsonSerializationException("Type specified in JSON '" + name + "' is not compatible with '" + declared +
                                         "'.");
    }
    throw JsonSerializationException("Error resolving type specified in JSON '" + name + "'.");
}

// Fills obj in place: members that the JSON does not name keep their current values. typeChecked
// tells that the caller has already matched a leading "$type" to the object, so it is skipped
// without another test.
template <class T>
void PopulateObject(const Json& json, T& obj, SerializationState& state, bool typeChecked) {
    const std::string& typeName = Type::Of<T>().FullName();
    if (!json.is_object()) {
        throw JsonSerializationException("Cannot read " + ScalarReaders::Describe(json) + " as '" + typeName +
                                         "': a JSON object is required.");
    }
    const auto& members = ConfigContractResolver::GetSerializableMembers<T>();
    bool first = true;
    for (auto it = json.begin(); it != json.end(); ++it) {
        const bool isFirst = first;
        first = false;
        // "$type" has its special meaning only as the first member. Further down it is looked up
        // like any other name.
        if (isFirst && it.key() == "$type") {
            if (!typeChecked) {
                std::string name = TypeNameFromJson(it.value());
                // A name that differs from T's own still passes when the registry resolves it to
                // T.
                if (name != typeName && TypeRegistry::Find(name) != Type::Of<T>()) UnknownType(name, typeName);
            }
            continue;
        }
        const SerializableMember<T>* member = members.Find(it.key());
        // Names that match no member are ignored, so the JSON may hold more than T declares.
        if (!member) continue;
        // The old length is restored instead of removing one part, because an exception passing
        // through inner steps skips their own clean-up and can leave the path longer.
        const size_t mark = state.Path.size();
        state.Push(it.key());
        // The guard surrounds one member, so once the serializer's error handler accepts a
        // failure, the loop goes on with the next member.
        state.Serializer.Guarded(state, [&] { member->Member->Read(it.value(), obj, state, member->Replace); });
        state.Path.resize(mark);
    }
    // The hook is found at compile time and runs after the last member, when a member whose error
    // was handled has been passed over.
    if constexpr (requires { obj.OnAfterDeserialize(); }) obj.OnAfterDeserialize();
}

// Adds the members to out, which may already hold entries, and returns it.
template <class T>
Json WriteMembers(const T& obj, SerializationState& state, Json out) {
    for (const auto& member : ConfigContractResolver::GetSerializableMembers<T>().Members) {
        const size_t mark = state.Path.size();
        state.Push(member.JsonName);
        Json value;
        // Stored only when the guard reports success: a member that failed is absent from the
        // output and not written as null.
        if (state.Serializer.Guarded(state, [&] { value = member.Member->Write(obj, state); })) {
            out[member.JsonName] = std::move(value);
        }
        state.Path.resize(mark);
    }
    return out;
}

template <class T>
Json WriteObjectWith(const T& obj, SerializationState& state, Json out) {
    if constexpr (requires(T& t) { t.OnBeforeSerialize(); } && std::is_copy_constructible_v<T>) {
        // The hook may change the object, so it runs on a copy and the caller's const object stays
        // as it was. A type that cannot be copied takes the other branch and is written without
        // the hook.
        T copy = obj;
        copy.OnBeforeSerialize();
        return WriteMembers(copy, state, std::move(out));
    } else {
        return WriteMembers(obj, state, std::move(out));
    }
}

template <class T>
Json WriteObject(const T& obj, SerializationState& state) {
    return WriteObjectWith(obj, state, Json::object());
}

template <class E>
E ReadEnum(const Json& json) {
    using U = std::underlying_type_t<E>;
    const std::string typeName = Type::Of<E>().FullName();
    // The limits are those of the underlying type, not of the listed names: over uint8_t, 200 is
    // within range even if no name stands for it, while 300 is not.
    auto fromNumber = [&](const Json& number) {
        if constexpr (std::is_signed_v<U>) {
            return static_cast<E>(ScalarReaders::ReadInt64(number, std::numeric_limits<U>::min(),
                                                           std::numeric_limits<U>::max(), typeName));
        } else {
            return static_cast<E>(ScalarReaders::ReadUInt64(number, std::numeric_limits<U>::max(), typeName));
        }
    };
    // Only whole JSON numbers are taken here. 2 is read, but 2.0 is a floating-point number and
    // reaches the error at the end.
    if (json.is_number_integer()) return fromNumber(json);
    if (json.is_string()) {
        const std::string& text = json.get_ref<const std::string&>();
        if constexpr (NamedConfigEnum<E>) {
            const auto& entries = ConfigEnum<E>::Entries();
            // The exact pass must finish before case is ignored: with "Low" listed before "LOW",
            // the text "LOW" would otherwise give the value of "Low".
            for (const auto& [name, value] : entries) {
                if (name == text) return value;
            }
            for (const auto& [name, value] : entries) {
                if (ScalarReaders::EqualsIgnoreCase(name, text)) return value;
            }
        }
        return fromNumber(json);  // a numeric text, or an error naming the value
    }
    throw JsonSerializationException("Error converting value " + ScalarReaders::Describe(json) + " to type '" +
                                     typeName + "'.");
}

template <class E>
std::string EnumKeyText(E value) {
    if constexpr (NamedConfigEnum<E>) {
        // Gives the first name listed for the value, or its decimal number when there is none.
        // ReadEnum takes names and numeric texts, so either form can be read back as a key.
        for (const auto& [name, entry] : ConfigEnum<E>::Entries()) {
            if (entry == value) return std::string(name);
        }
    }
    return std::to_string(static_cast<std::underlying_type_t<E>>(value));
}

template <class K>
K ReadKey(const std::string& text) {
    // JSON member names are texts, so enum and integer keys are wrapped as a JSON text and go
    // through the same readers as values, with K's own limits: "42" as an int key gives 42, while
    // "300" is out of range for uint8_t.
    if constexpr (std::is_same_v<K, std::string>) {
        return text;
    } else if constexpr (std::is_enum_v<K>) {
        return ReadEnum<K>(Json(text));
    } else if constexpr (std::is_integral_v<K> && std::is_signed_v<K>) {
        return static_cast<K>(ScalarReaders::ReadInt64(Json(text), std::numeric_limits<K>::min(),
                                                       std::numeric_limits<K>::max(), Type::Of<K>().FullName()));
    } else if constexpr (std::is_integral_v<K>) {
        return static_cast<K>(
            ScalarReaders::ReadUInt64(Json(text), std::numeric_limits<K>::max(), Type::Of<K>().FullName()));
    } else {
        throw JsonSerializationException("Keys of type '" + Type::Of<K>().FullName() +
                                         "' cannot be read from member names.");
    }
}

template <class K>
std::string KeyText(const K& key) {
    // The counterpart of ReadKey: a text is used unchanged, an enum gives its name or number, and
    // the integer 42 gives "42".
    if constexpr (std::is_same_v<K, std::string>) {
        return key;
    } else if constexpr (std::is_enum_v<K>) {
        return EnumKeyText(key);
    } else if constexpr (std::is_integral_v<K>) {
        return std::to_string(key);
    } else {
        throw JsonSerializationException("Keys of type '" + Type::Of<K>().FullName() +
                                         "' cannot be written as member names.");
    }
}

// Reads a JSON array item by item; a bad item is skipped (reported) and the rest read.
template <class E, class Add>
void ReadItems(const Json& json, SerializationState& state, Add&& add) {
    for (size_t i = 0; i < json.size(); ++i) {
        const size_t mark = state.Path.size();
        // The index is the position in the JSON array. After a skipped item it is higher than the
        // position at which the next item is stored.
        state.PushIndex(i);
        state.Serializer.Guarded(state, [&] {
            // Each item starts from a fresh value and is added only once its read has finished. If
            // the second of three items raises and the error is handled, the first and third are
            // added and nothing of the second remains.
            E item{};
            ReadValue(json[i], item, state);
            add(std::move(item));
        });
        state.Path.resize(mark);
    }
}

inline void RequireArray(const Json& json, std::string_view typeName) {
    if (!json.is_array()) {
        throw JsonSerializationException("Cannot read " + ScalarReaders::Describe(json) + " as '" +
                                         std::string(typeName) + "': a JSON array is required.");
    }
}

template <class C>
Json WriteItems(const C& items, SerializationState& state) {
    Json out = Json::array();
    size_t i = 0;
    for (const auto& item : items) {
        const size_t mark = state.Path.size();
        // Counts the items that fail as well, so the path names the position in the source. The
        // output closes up: when one of three items fails, the array holds two.
        state.PushIndex(i++);
        Json value;
        if (state.Serializer.Guarded(state, [&] { value = WriteValue(item, state); })) out.push_back(std::move(value));
        state.Path.resize(mark);
    }
    return out;
}

}  // namespace detail

template <>
struct ConfigValue<bool> {
    static constexpr bool Known = true;
    static void Read(const Json& json, bool& value, SerializationState&) {
        if (json.is_null()) detail::NullForValueType("bool");
        value = ScalarReaders::ReadBool(json);
    }
    static Json Write(const bool& value, SerializationState&) { return value; }
};

template <class T>
struct ConfigValue<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    // bool is an integral type too, but it is excluded here and has its own reader.
    static constexpr bool Known = true;
    static void Read(const Json& json, T& value, SerializationState&) {
        const std::string& name = Type::Of<T>().FullName();
        if (json.is_null()) detail::NullForValueType(name);
        if constexpr (std::is_signed_v<T>) {
            // The 64-bit reader gets the limits of T, so the cast cannot change the number: for
            // int8_t the range is -128 to 127, and 200 lies outside it.
            value = static_cast<T>(
                ScalarReaders::ReadInt64(json, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), name));
        } else {
            value = static_cast<T>(ScalarReaders::ReadUInt64(json, std::numeric_limits<T>::max(), name));
        }
    }
    static Json Write(const T& value, SerializationState&) { return value; }
};

template <class T>
struct ConfigValue<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static constexpr bool Known = true;
    static void Read(const Json& json, T& value, SerializationState&) {
        const std::string& name = Type::Of<T>().FullName();
        if (json.is_null()) detail::NullForValueType(name);
        value = static_cast<T>(ScalarReaders::ReadDouble(json, name));
    }
    static Json Write(const T& value, SerializationState&) {
        if constexpr (std::is_same_v<T, float>) {
            // Plain widening to double would turn 0.1f into 0.10000000149011612, so a float takes
            // a separate conversion.
            return JsonReaderExtension::FloatToJson(value);
        } else {
            return static_cast<double>(value);
        }
    }
};

template <class T>
struct ConfigValue<T, std::enable_if_t<std::is_enum_v<T>>> {
    static constexpr bool Known = true;
    static void Read(const Json& json, T& value, SerializationState&) {
        if (json.is_null()) detail::NullForValueType(Type::Of<T>().FullName());
        value = detail::ReadEnum<T>(json);
    }
    static Json Write(const T& value, SerializationState&) {
        // Values are written as numbers even when names are listed, unlike enum keys of a
        // dictionary, for which KeyText prefers the name.
        return static_cast<std::underlying_type_t<T>>(value);
    }
};

// Texts. A JSON null (none) reads as the empty text.
template <>
struct ConfigValue<std::string> {
    static constexpr bool Known = true;
    static void Read(const Json& json, std::string& value, SerializationState&) {
        value = ScalarReaders::ReadString(json);
    }
    static Json Write(const std::string& value, SerializationState&) { return value; }
};

// Raw JSON content, taken as it is.
template <>
struct ConfigValue<Json> {
    static constexpr bool Known = true;
    // A JSON null counts as content here: it is stored, where other kinds raise or become empty.
    static void Read(const Json& json, Json& value, SerializationState&) { value = json; }
    static Json Write(const Json& value, SerializationState&) { return value; }
};

// Lists: the JSON items are appended to the current items (a member marked FixedArray
// is replaced instead). A JSON null empties the list.
template <class E, class A>
struct ConfigValue<std::vector<E, A>> {
    static constexpr bool Known = true;
    static void Read(const Json& json, std::vector<E, A>& value, SerializationState& state) {
        if (json.is_null()) {
            value.clear();
            return;
        }
        // The shape is checked before the list is touched, so a JSON value that is not an array
        // leaves the items as they were.
        detail::RequireArray(json, Type::Of<std::vector<E, A>>().FullName());
        // Nothing is cleared first: current items 1 and 2 with the JSON [3] give 1, 2, 3.
        detail::ReadItems<E>(json, state, [&](E&& item) { value.push_back(std::move(item)); });
    }
    static Json Write(const std::vector<E, A>& value, SerializationState& state) {
        return detail::WriteItems(value, state);
    }
};

template <class S>
struct SetConfigValue {
    // Shared by ordered and unordered sets.
    static constexpr bool Known = true;
    using E = typename S::value_type;
    static void Read(const Json& json, S& value, SerializationState& state) {
        if (json.is_null()) {
            value.clear();
            return;
        }
        detail::RequireArray(json, Type::Of<S>().FullName());
        // insert keeps an equal element that is already there: {1, 2} with the JSON [2, 3] gives
        // {1, 2, 3}. A set member without a JSON attribute is marked Replace by the contract
        // resolver and starts from a new value, so there the result is {2, 3}.
        detail::ReadItems<E>(json, state, [&](E&& item) { value.insert(std::move(item)); });
    }
    static Json Write(const S& value, SerializationState& state) { return detail::WriteItems(value, state); }
};
template <class E, class C, class A>
struct ConfigValue<std::set<E, C, A>> : SetConfigValue<std::set<E, C, A>> {};
template <class E, class H, class Q, class A>
struct ConfigValue<std::unordered_set<E, H, Q, A>> : SetConfigValue<std::unordered_set<E, H, Q, A>> {};

// Dictionaries: one entry per JSON member (a later member overwrites an earlier one of
// the same key); a bad entry is skipped.
template <class M>
struct MapConfigValue {
    // Shared by ordered and unordered maps. Entries that the JSON does not name stay in the map
    // being filled.
    static constexpr bool Known = true;
    using K = typename M::key_type;
    using V = typename M::mapped_type;
    static void Read(const Json& json, M& value, SerializationState& state) {
        if (json.is_null()) {
            value.clear();
            return;
        }
        if (!json.is_object()) {
            throw JsonSerializationException("Cannot read " + ScalarReaders::Describe(json) + " as '" +
                                             Type::Of<M>().FullName() + "': a JSON object is required.");
        }
        for (auto it = json.begin(); it != json.end(); ++it) {
            const size_t mark = state.Path.size();
            state.Push(it.key());
            state.Serializer.Guarded(state, [&] {
                // The key and the value are complete before the map is touched, so an error in
                // either leaves an existing entry unchanged.
                K key = detail::ReadKey<K>(it.key());
                // The value starts fresh, so an existing entry is replaced and not merged: if "a"
                // holds x=1 and y=2, the JSON {"a": {"x": 5}} gives x=5 and the default y.
                V item{};
                ReadValue(it.value(), item, state);
                value[std::move(key)] = std::move(item);
            });
            state.Path.resize(mark);
        }
    }
    static Json Write(const M& value, SerializationState& state) {
        Json out = Json::object();
        for (const auto& entry : value) {
            const auto& item = entry.second;
            const size_t mark = state.Path.size();
            std::string name = detail::KeyText(entry.first);
            state.Push(name);
            Json written;
            // An entry whose value fails is left out, as in WriteMembers.
            if (state.Serializer.Guarded(state, [&] { written = WriteValue(item, state); })) {
                out[name] = std::move(written);
            }
            state.Path.resize(mark);
        }
        return out;
    }
};
template <class K, class V, class C, class A>
struct ConfigValue<std::map<K, V, C, A>> : MapConfigValue<std::map<K, V, C, A>> {};
template <class K, class V, class H, class Q, class A>
struct ConfigValue<std::unordered_map<K, V, H, Q, A>> : MapConfigValue<std::unordered_map<K, V, H, Q, A>> {};

// A value that may be none: a JSON null makes it none.
template <class E>
struct ConfigValue<std::optional<E>> {
    static constexpr bool Known = true;
    static void Read(const Json& json, std::optional<E>& value, SerializationState& state) {
        if (json.is_null()) {
            value.reset();
            return;
        }
        // Reading works on a copy of the current value: an object inside keeps the members that
        // the JSON omits, and an error that leaves ReadValue does not change the optional.
        E item = value ? *value : E{};
        ReadValue(json, item, state);
        value = std::move(item);
    }
    static Json Write(const std::optional<E>& value, SerializationState& state) {
        // None becomes a JSON null, which Read turns into none again.
        return value ? WriteValue(*value, state) : Json();
    }
};

// Config objects (types with a member table), filled in place.
template <class T>
struct ConfigValue<T, std::enable_if_t<HasMemberTable<T>>> {
    static constexpr bool Known = true;
    static void Read(const Json& json, T& value, SerializationState& state) {
        // Passing false makes PopulateObject compare a leading "$type" with T, since nothing has
        // checked it before.
        detail::PopulateObject(json, value, state, false);
    }
    static Json Write(const T& value, SerializationState& state) { return detail::WriteObject(value, state); }
};

// Objects held by reference, which may be none. A leading "$type" selects the concrete
// type among those listed for E (PolymorphicTypes<E>); without it the current object is
// filled in place, or a new E is made when E can be created.
template <class E>
struct ConfigValue<std::shared_ptr<E>, std::enable_if_t<HasMemberTable<E> || std::is_abstract_v<E>>> {
    static constexpr bool Known = true;

    static void Read(const Json& json, std::shared_ptr<E>& value, SerializationState& state) {
        const std::string& declared = Type::Of<E>().FullName();
        if (json.is_null()) {
            value.reset();
            return;
        }
        if (!json.is_object()) {
            throw JsonSerializationException("Cannot read " + ScalarReaders::Describe(json) + " as '" + declared +
                                             "': a JSON object is required.");
        }
        auto& types = PolymorphicTypes<E>::Instance();
        auto first = json.begin();
        if (first != json.end() && first.key() == "$type") {
            const std::string name = detail::TypeNameFromJson(first.value());
            if (const auto* entry = types.FindByName(name)) {
                // With the same concrete type the object is filled in place, so other holders of
                // the pointer see the change and omitted members keep their values.
                if (value && detail::DynamicType(*value) == entry->ConcreteType.Index()) {
                    entry->Populate(json, *value, state);
                } else {
                    // The new object is filled before it is assigned, so an error that leaves
                    // Populate keeps the old object in place.
                    std::shared_ptr<E> created = entry->Create();
                    entry->Populate(json, *created, state);
                    value = std::move(created);
                }
                return;
            }
            if constexpr (Creatable) {
                // E does not have to be listed among its own concrete types: its own name, or a
                // registered name that resolves to it, is enough when E can be created.
                if (name == declared || TypeRegistry::Find(name) == Type::Of<E>()) {
                    FillOrCreate(json, value, state, true);
                    return;
                }
            }
            // Reached when the name is neither listed nor E's own. It raises before value has been
            // touched.
            detail::UnknownType(name, declared);
        }
        if (value) {
            // Without "$type" the current object decides: a listed type is filled through its own
            // entry, not just with the members that E declares.
            if (const auto* entry = types.FindByDynamicType(*value)) {
                entry->Populate(json, *value, state);
                return;
            }
            if constexpr (HasMemberTable<E>) {
                detail::PopulateObject(json, *value, state, false);
                return;
            }
        }
        if constexpr (Creatable) {
            // Only an empty pointer gets here, because a creatable E has a member table and the
            // branch above returns for an existing object.
            FillOrCreate(json, value, state, false);
        } else {
            throw JsonSerializationException("Could not create an instance of type " + declared +
                                             ". Type is an interface or abstract class and cannot be instantiated.");
        }
    }

    static Json Write(const std::shared_ptr<E>& value, SerializationState& state) {
        if (!value) return Json();
        // An object whose type is exactly E is written without "$type", since E is what the reader
        // assumes when it has to create one.
        if (detail::DynamicType(*value) != std::type_index(typeid(E))) {
            if (const auto* entry = PolymorphicTypes<E>::Instance().FindByDynamicType(*value)) {
                Json out = Json::object();
                // Set before the members because the reader looks for "$type" only in first place.
                // A type Game.Sword in module Core gives "Game.Sword, Core", from which
                // TypeNameFromJson takes "Game.Sword" again.
                out["$type"] = entry->ConcreteType.FullName() + ", " + entry->Module;
                Json members = entry->Write(*value, state);
                for (auto it = members.begin(); it != members.end(); ++it) out[it.key()] = std::move(it.value());
                return out;
            }
        }
        // Serves objects that are exactly E and those whose type is not listed: both get the
        // members of E and no "$type".
        if constexpr (HasMemberTable<E>) {
            return detail::WriteObject(*value, state);
        } else {
            throw JsonSerializationException("Type '" + FullTypeName(detail::DynamicTypeInfo(*value)) + "' is not listed for '" +
                                             Type::Of<E>().FullName() + "'.");
        }
    }

private:
    // make_shared<E>() and PopulateObject compile only under these conditions, so the code that
    // uses them sits behind if constexpr.
    static constexpr bool Creatable = HasMemberTable<E> && !std::is_abstract_v<E> && std::is_default_constructible_v<E>;

    static void FillOrCreate(const Json& json, std::shared_ptr<E>& value, SerializationState& state, bool typeChecked) {
        if constexpr (Creatable) {
            // Only an object that is exactly E is filled in place. One of a derived type is
            // replaced by a new E, because the JSON named E itself.
            if (value && detail::DynamicType(*value) == std::type_index(typeid(E))) {
                detail::PopulateObject(json, *value, state, typeChecked);
                return;
            }
            auto created = std::make_shared<E>();
            detail::PopulateObject(json, *created, state, typeChecked);
            value = std::move(created);
        }
    }
};

// Other values held by reference: a JSON null makes them none.
template <class E>
struct ConfigValue<std::shared_ptr<E>,
                   std::enable_if_t<!HasMemberTable<E> && !std::is_abstract_v<E> && ConfigValue<E>::Known>> {
    // The conditions exclude those of the previous specialisation, so no pointer type matches
    // both, which would be ambiguous.
    static constexpr bool Known = true;
    static void Read(const Json& json, std::shared_ptr<E>& value, SerializationState& state) {
        if (json.is_null()) {
            value.reset();
            return;
        }
        E item = value ? *value : E{};
        ReadValue(json, item, state);
        // A new object is allocated each time, so other holders of the old pointer keep the old
        // value, unlike config objects, which can be filled in place.
        value = std::make_shared<E>(std::move(item));
    }
    static Json Write(const std::shared_ptr<E>& value, SerializationState& state) {
        return value ? WriteValue(*value, state) : Json();
    }
};

template <class T>
T JsonSerializer::Deserialize(const Json& json) const {
    // Members that the JSON does not give keep the defaults of T. If the root itself fails and the
    // error is handled, the caller receives this default value.
    T result{};
    Populate(json, result);
    return result;
}

template <class T>
void JsonSerializer::Populate(const Json& json, T& target) const {
    // Each call has its own state with an empty path, so separate or nested calls do not mix their
    // paths.
    SerializationState state{*this, {}};
    // The outer guard covers errors that no inner one surrounds, such as a root value of the wrong
    // shape.
    Guarded(state, [&] { ReadValue(json, target, state); });
}

template <class T>
Json JsonSerializer::Serialize(const T& value) const {
    SerializationState state{*this, {}};
    // Starts as a JSON null, which is what the caller gets when writing the root fails and the
    // error is handled.
    Json out;
    Guarded(state, [&] { out = WriteValue(value, state); });
    return out;
}

}  // namespace Nuvio::Sdk::Configuration
