/*
 * Merges patch content into a JSON object in place. The path overload compares the value already
 * at the path, wraps the new value in objects along that path and passes it on to the object
 * overload, which compares again and then walks the members recursively. Kinds are checked before
 * the first write, so a refused merge leaves the target as it was.
 */
#include "sdk/config/Patching/JsonMerger.h"

#include <algorithm>
#include <cctype>

#include "sdk/config/ConfigExceptions.h"
#include "sdk/config/Patching/JsonBuilder.h"

namespace Nuvio::Sdk::Configuration {

namespace {

// Bytes are compared one at a time, so in the default "C" locale only ASCII letters fold. The
// lambda takes unsigned char because tolower is undefined for negative values other than EOF.
bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

// An exact match wins even when case is ignored; failing that, the first match in insertion order
// is taken. With members "Foo" and "foo" in that order, "FOO" finds "Foo".
Json::iterator FindProperty(Json& target, const std::string& name, PropertyNameComparison comparison) {
    auto exact = target.find(name);
    if (exact != target.end() || comparison == PropertyNameComparison::Ordinal) return exact;
    for (auto it = target.begin(); it != target.end(); ++it) {
        if (EqualsIgnoreCase(it.key(), name)) return it;
    }
    return target.end();
}

}  // namespace

bool JsonMerger::Merge(Json& target, const Json& propertyContent, const PropertyPath& propertyPath,
                       const JsonMergeSettings& settings) {
    // A path that leads nowhere gives a null pointer, which differs from a JSON null, so merging
    // null at a missing member still adds it.
    const Json* existing = SelectToken(propertyPath, &target);
    if (DeepEquals(existing, &propertyContent)) return false;
    Json content = JsonBuilder::CreateWithProperty(propertyPath, propertyContent);
    // Each path part adds an object layer, so only an empty path with a non-object value fails
    // here.
    if (!content.is_object()) {
        throw InvalidOperationException("The property path '" + propertyPath.ToString() +
                                        "' does not lead to a JSON object.");
    }
    return Merge(target, content, settings);
}

bool JsonMerger::Merge(Json& target, const Json& content, const JsonMergeSettings& settings) {
    if (!target.is_object()) {
        throw ArgumentException(std::string("The merge target must be a JSON object, not ") + JsonKindName(target) +
                                    ".",
                                "target");
    }
    if (!content.is_object()) {
        throw ArgumentException(std::string("The merge content must be a JSON object, not ") +
                                    JsonKindName(content) + ".",
                                "content");
    }
    if (DeepEquals(target, content)) return false;
    MergeObject(target, content, settings);
    return true;
}

// With Replace, merging {"a":{"y":2},"b":[3]} into {"a":{"x":1},"b":[1,2]} gives
// {"a":{"x":1,"y":2},"b":[3]}.
void JsonMerger::MergeObject(Json& target, const Json& content, const JsonMergeSettings& settings) {
    for (auto it = content.begin(); it != content.end(); ++it) {
        const Json& value = it.value();
        auto existing = FindProperty(target, it.key(), settings.NameComparison);
        if (existing == target.end()) {
            // ordered_json keeps its members in a vector, so this insertion can invalidate
            // iterators and references into target; the next round looks its member up afresh. A
            // null is added here even with Ignore, which guards existing values only.
            target[it.key()] = value;
            continue;
        }
        Json& slot = existing.value();
        if (value.is_object() && slot.is_object()) {
            MergeObject(slot, value, settings);
        } else if (value.is_array() && slot.is_array()) {
            if (settings.ArrayHandling == MergeArrayHandling::Concat) {
                for (const auto& element : value) slot.push_back(element);
            } else {
                slot = value;
            }
        } else if (!value.is_null() || settings.NullValueHandling == MergeNullValueHandling::Merge) {
            slot = value;
        }
    }
}

const Json* JsonMerger::SelectToken(const PropertyPath& propertyPath, const Json* container) {
    const Json* current = container;
    for (const auto& part : propertyPath.Parts()) {
        if (!current) return nullptr;
        if (current->is_object()) {
            // A key part has to hold text, since MakeKey fills Name from text alone.
            if (part.Kind != PropertyPath::PartKind::Name && !part.IsTextKey()) return nullptr;
            auto found = current->find(part.Name);
            current = found == current->end() ? nullptr : &*found;
        } else if (current->is_array()) {
            // The sign is tested before the cast, which would turn -1 into a huge size. An array
            // of 3 accepts 0 to 2.
            if (part.Kind != PropertyPath::PartKind::Index || part.Index < 0 ||
                static_cast<size_t>(part.Index) >= current->size()) {
                return nullptr;
            }
            current = &(*current)[static_cast<size_t>(part.Index)];
        } else {
            return nullptr;
        }
    }
    return current;
}

}  // namespace Nuvio::Sdk::Configuration
