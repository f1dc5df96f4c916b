#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "sdk/config/Json.h"

namespace Nuvio::Sdk::Configuration::ScalarReaders {

// Conversions of a JSON scalar to a member's type, as lenient as the configuration
// content has always been read: numbers from numeric texts, booleans from numbers and
// from "true"/"false" in any case, texts from numbers and booleans. Anything else raises
// JsonSerializationException naming the value and the type.

bool ReadBool(const Json& value);
// Integers in [min, max]; a real is rounded to the nearest integer, ties to even.
int64_t ReadInt64(const Json& value, int64_t min, int64_t max, std::string_view typeName);
uint64_t ReadUInt64(const Json& value, uint64_t max, std::string_view typeName);
double ReadDouble(const Json& value, std::string_view typeName);
std::string ReadString(const Json& value);

// Shortest text that reads back as the same double ("1", "0.1", "1E+20").
std::string FormatDouble(double value);

// Case-insensitive ASCII comparison.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

// "'value' (kind)" for messages; long values are cut.
std::string Describe(const Json& value);

}  // namespace Nuvio::Sdk::Configuration::ScalarReaders
