#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace Nuvio::Sdk::Configuration {

// The configuration's JSON value. Objects keep their members in insertion order, which
// merging, the request bodies and the cache files rely on.
using Json = nlohmann::ordered_json;

// Deep equality by kind: null, bool, integer (signed and unsigned alike), real, text,
// array (same length, equal elements in order) and object (same member names with
// equal values, in any order). The integer 1 and the real 1.0 differ.
bool DeepEquals(const Json& a, const Json& b);
// As above, with none (a null pointer) equal only to none; none and a JSON null differ.
bool DeepEquals(const Json* a, const Json* b);

// Text of a JSON value. Never throws on invalid UTF-8 inside strings: bad bytes are
// written as U+FFFD.
std::string DumpJson(const Json& value, int indent = -1);

// "null", "boolean", "integer", "float", "string", "array", "object" (or "binary").
const char* JsonKindName(const Json& value);

}  // namespace Nuvio::Sdk::Configuration
