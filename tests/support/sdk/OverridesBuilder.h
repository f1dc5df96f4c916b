#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sdk/config/ZuzoDir/Overrides.h"

// Builds segmentation overrides files for tests, including some the server would never
// produce (missing required ids, unknown value types, a wrong identifier).
namespace OverridesFixture {

using Nuvio::Sdk::ZuzoDir::ByteBuffer;

struct Value {
    std::optional<std::string> Key;
    int8_t Type = 0;  // Schema::ValueType, or anything else
    std::optional<std::string> Text;
    std::optional<bool> Bool;
    std::optional<int64_t> Long;
    std::optional<double> Double;
};

Value Str(std::string key, std::optional<std::string> text);
Value Bool(std::string key, std::optional<bool> value);
Value Long(std::string key, std::optional<int64_t> value);
Value Double(std::string key, std::optional<double> value);
Value JsonText(std::string key, std::string text);

struct Variant {
    std::optional<std::string> Id;  // none: a variant without id (fails verification)
    std::vector<Value> Config;
};

struct Group {
    // None: a group without info. InfoWithoutId: an info table without id.
    std::optional<std::string> Id;
    std::optional<std::string> Type;
    std::vector<Value> Config;
    std::vector<Variant> Variants;
    bool InfoWithoutId = false;
};

struct Segment {
    int32_t BitPosition = 0;
    std::vector<Group> Groups;
};

struct File {
    std::vector<Segment> Segments;
    std::vector<Segment> TestSegments;
    bool OmitSegments = false;  // leave both vectors out
};

ByteBuffer Build(const File& file, const char* identifier = "OVRD");

}  // namespace OverridesFixture
