#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "sdk/config/Json.h"

namespace Nuvio::Sdk::ZuzoDir {

using Json = Configuration::Json;

// A text that may be none (the wire's null or an absent member).
using OptionalString = std::optional<std::string>;

// Deepest nesting accepted in JSON read from the network, the cache or the overrides
// file. Deeper documents are refused: writing, copying and comparing values recurse.
inline constexpr int c_MaxJsonDepth = 256;

// Parses JSON text (throws nlohmann::json::parse_error, or JsonSerializationException
// when the document nests deeper than c_MaxJsonDepth).
Json ParseJson(std::string_view text);

// Throws JsonSerializationException when the value nests deeper than c_MaxJsonDepth.
void CheckJsonDepth(const Json& value);

// A structural hash consistent with Configuration::DeepEquals: object members are
// hashed regardless of order, signed and unsigned integers of one value alike.
size_t StructuralHash(const Json& value);

}  // namespace Nuvio::Sdk::ZuzoDir
