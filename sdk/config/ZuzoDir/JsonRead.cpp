/*
 * Reads typed values out of parsed JSON for the ZuzoDir data classes. The typed readers look a
 * member up through Find, treat absent and null alike, and pass a present value through a kind
 * check that ends in WrongKind on a mismatch. Lookups return pointers into the caller's object,
 * which must stay alive and unchanged while they are used.
 */
#include "sdk/config/ZuzoDir/JsonRead.h"

#include "sdk/config/ConfigExceptions.h"

namespace Nuvio::Sdk::ZuzoDir {

namespace {
// Folds only A to Z, so the result does not depend on the locale; bytes outside ASCII must be
// identical.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

[[noreturn]] void WrongKind(std::string_view what, std::string_view expected, const Json& value) {
    throw Configuration::JsonSerializationException(std::string(what) + ": expected " + std::string(expected) +
                                                    ", found " + Configuration::JsonKindName(value) + ".");
}

const Json* Find(const Json& object, std::string_view name, bool caseInsensitive) {
    return caseInsensitive ? JsonRead::Member(object, name) : JsonRead::ExactMember(object, name);
}
}  // namespace

void JsonRead::RequireObject(const Json& json, std::string_view what) {
    if (!json.is_object()) WrongKind(what, "an object", json);
}

const Json* JsonRead::ExactMember(const Json& object, std::string_view name) {
    // A value that is not an object simply has no members. Callers that want an error for it have
    // to call RequireObject first.
    if (!object.is_object()) return nullptr;
    auto it = object.find(std::string(name));
    return it == object.end() ? nullptr : &*it;
}

const Json* JsonRead::Member(const Json& object, std::string_view name) {
    // The exact name is tried over the whole object first. With {"id": 1, "Id": 2}, asking for
    // "Id" gives 2, whatever the order of the members.
    if (const Json* exact = ExactMember(object, name)) return exact;
    if (!object.is_object()) return nullptr;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (EqualsIgnoreCase(it.key(), name)) return &it.value();
    }
    return nullptr;
}

std::string JsonRead::AsString(const Json& value, std::string_view what) {
    if (!value.is_string()) WrongKind(what, "a string", value);
    return value.get<std::string>();
}

OptionalString JsonRead::OptString(const Json& object, std::string_view name, bool caseInsensitive) {
    const Json* value = Find(object, name, caseInsensitive);
    if (!value || value->is_null()) return std::nullopt;
    return AsString(*value, name);
}

// Absent, null and "" all come out as an empty string; OptString keeps the first two apart from
// the last.
std::string JsonRead::String(const Json& object, std::string_view name, bool caseInsensitive) {
    return OptString(object, name, caseInsensitive).value_or(std::string());
}

std::vector<std::string> JsonRead::StringArray(const Json& object, std::string_view name, bool caseInsensitive) {
    std::vector<std::string> out;
    const Json* value = Find(object, name, caseInsensitive);
    if (!value || value->is_null()) return out;
    if (!value->is_array()) WrongKind(name, "an array", *value);
    out.reserve(value->size());
    // Null is accepted in place of the array but not inside it: ["a", null] throws, since each
    // item has to be a string.
    for (const auto& item : *value) out.push_back(AsString(item, name));
    return out;
}

}  // namespace Nuvio::Sdk::ZuzoDir
