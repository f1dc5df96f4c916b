#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/config/Json.h"

namespace Nuvio::Sdk::Configuration {

// A path into a JSON value: member names, array indexes and keys. Text form: names
// separated by "."; "[3]" is an index; "[\"k\"]" (or "['k']") a text key; any other
// JSON literal in brackets ("[true]", "[1.5]") a key that is not text.
class PropertyPath {
public:
    enum class PartKind { Name, Index, Key };

    struct Part {
        PartKind Kind = PartKind::Name;
        std::string Name;   // Name parts, and the text of a text key
        int32_t Index = 0;  // Index parts
        Json Key;           // Key parts

        static Part MakeName(std::string name);
        static Part MakeIndex(int32_t index);
        static Part MakeKey(Json key);
        bool IsTextKey() const { return Kind == PartKind::Key && Key.is_string(); }
        bool operator==(const Part& other) const;
    };

    PropertyPath() = default;
    explicit PropertyPath(std::vector<Part> parts) : _parts(std::move(parts)) {}

    // Empty text gives the empty path. Malformed text raises ArgumentException.
    static PropertyPath Parse(std::string_view text);

    const std::vector<Part>& Parts() const { return _parts; }
    bool IsEmpty() const { return _parts.empty(); }
    std::string ToString() const;

    bool operator==(const PropertyPath& other) const { return _parts == other._parts; }

private:
    std::vector<Part> _parts;
};

}  // namespace Nuvio::Sdk::Configuration
