/*
 * Reads the bindings registry from JSON into two lists, one for single values and one for whole
 * group types. Parse turns text into JSON and FromJson walks the two arrays, building each binding
 * from defaults and overwriting only the members that are present. A wrong kind anywhere in the
 * members it reads throws, so no partial registry is returned. Property paths are kept as text and
 * parsed only when a binding's PropertyPath method is called, so a malformed path does not fail
 * here.
 */
#include "sdk/config/ZuzoDir/PatchSource/BindingsRegistry.h"

#include <cctype>

#include "sdk/config/ConfigExceptions.h"

namespace Nuvio::Sdk::ZuzoDir::PatchSource {

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // The casts are needed because std::tolower is undefined for negative values, which a
        // plain char can hold for bytes outside ASCII.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    }
    return true;
}

// The member of that name, exactly, else ignoring case; null when absent.
const Json* Member(const Json& object, std::string_view name) {
    if (auto it = object.find(std::string(name)); it != object.end()) return &*it;
    for (auto it = object.begin(); it != object.end(); ++it)
        if (EqualsIgnoringCase(it.key(), name)) return &*it;
    return nullptr;
}

// Leaves the target untouched when the member is absent or null, which is how a binding's defaults
// survive.
void ReadString(const Json& object, std::string_view name, std::string& target) {
    const Json* value = Member(object, name);
    if (!value || value->is_null()) return;
    if (!value->is_string()) {
        throw Configuration::JsonSerializationException("The member \"" + std::string(name) + "\" must be a string, not " +
                                                        Configuration::JsonKindName(*value) + ".");
    }
    target = value->get<std::string>();
}

// Null means there is nothing to read, so the caller skips that list. The pointer refers into the
// given object and copies nothing.
const Json* ReadArray(const Json& object, std::string_view name) {
    const Json* value = Member(object, name);
    if (!value || value->is_null()) return nullptr;
    if (!value->is_array()) {
        throw Configuration::JsonSerializationException("The member \"" + std::string(name) + "\" must be an array, not " +
                                                        Configuration::JsonKindName(*value) + ".");
    }
    return value;
}

void RequireObject(const Json& value, const char* what) {
    if (!value.is_object()) {
        throw Configuration::JsonSerializationException(std::string(what) + " must be a JSON object, not " +
                                                        Configuration::JsonKindName(value) + ".");
    }
}

}  // namespace

BindingsRegistry BindingsRegistry::FromJson(const Json& json) {
    RequireObject(json, "The bindings registry");
    BindingsRegistry registry;
    if (const Json* simple = ReadArray(json, "SimpleBindings")) {
        for (const Json& entry : *simple) {
            // A null entry is skipped, not refused: [null, {...}] gives one binding. Any other
            // entry that is not an object throws.
            if (entry.is_null()) continue;
            RequireObject(entry, "A single value binding");
            // Starts with empty strings. A member the entry leaves out stays empty, and the
            // binding is still added.
            SingleValueConfigBinding binding;
            ReadString(entry, "GroupId", binding.GroupId);
            ReadString(entry, "VariableName", binding.VariableName);
            ReadString(entry, "ConfigId", binding.ConfigId);
            ReadString(entry, "ConfigPropertyPath", binding.ConfigPropertyPath);
            registry.SimpleBindings.push_back(std::move(binding));
        }
    }
    if (const Json* byType = ReadArray(json, "GroupTypeBindings")) {
        for (const Json& entry : *byType) {
            if (entry.is_null()) continue;
            RequireObject(entry, "A group type binding");
            // Same steps as for the single bindings, but selected by group type, so there is no
            // group id or variable name to read.
            GroupTypeConfigBinding binding;
            ReadString(entry, "GroupType", binding.GroupType);
            ReadString(entry, "ConfigId", binding.ConfigId);
            ReadString(entry, "ConfigPropertyPath", binding.ConfigPropertyPath);
            registry.GroupTypeBindings.push_back(std::move(binding));
        }
    }
    return registry;
}

BindingsRegistry BindingsRegistry::Parse(std::string_view text) { return FromJson(ParseJson(text)); }

}  // namespace Nuvio::Sdk::ZuzoDir::PatchSource
