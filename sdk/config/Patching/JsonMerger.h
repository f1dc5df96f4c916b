#pragma once

#include "sdk/config/Json.h"
#include "sdk/config/Patching/PropertyPath.h"

namespace Nuvio::Sdk::Configuration {

enum class MergeArrayHandling { Replace, Concat };
enum class MergeNullValueHandling { Merge, Ignore };
enum class PropertyNameComparison { Ordinal, OrdinalIgnoreCase };

struct JsonMergeSettings {
    MergeArrayHandling ArrayHandling = MergeArrayHandling::Replace;
    MergeNullValueHandling NullValueHandling = MergeNullValueHandling::Merge;
    PropertyNameComparison NameComparison = PropertyNameComparison::Ordinal;
};

// Merges JSON content into configuration objects by the patch rules:
// - content members are taken in order; a member the target lacks is appended (copied);
// - object into object merges by these same rules;
// - array into array replaces the target's elements (or appends them with Concat);
// - anything else (scalars, different kinds, a JSON null) replaces the target value; a
//   null overwrites, it never removes the member (unless nulls are ignored);
// - target members the content does not name stay as they are.
class JsonMerger {
public:
    // Merges `propertyContent` at `propertyPath` of `target`. False, with nothing changed,
    // when the value already there is deeply equal to `propertyContent`.
    static bool Merge(Json& target, const Json& propertyContent, const PropertyPath& propertyPath,
                      const JsonMergeSettings& settings);
    // Merges the object `content` into the object `target`. False, with nothing changed,
    // when the two are deeply equal; true otherwise (even if merging changes nothing).
    static bool Merge(Json& target, const Json& content, const JsonMergeSettings& settings);

    // The value at the path: none for a none container, the container for the empty
    // path; names must match exactly on objects, indexes must be in range on arrays.
    static const Json* SelectToken(const PropertyPath& propertyPath, const Json* container);

private:
    static void MergeObject(Json& target, const Json& content, const JsonMergeSettings& settings);
};

}  // namespace Nuvio::Sdk::Configuration
