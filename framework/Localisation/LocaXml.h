#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

// Reads one language's localisation document:
//   <resources><string name="KEY">text</string>...</resources>
// Every child element of the root "resources" carries one text, whatever its own name: its
// "name" attribute is the key and its text content (entities decoded, blanks kept) the
// text. Data errors are logged with `source` (the file's resource path) and the rest of the
// file still loads: an element without "name" is skipped, a repeated key keeps its first
// text. A document that does not parse, or has no "resources" root, gives no texts at all.
class LocaXml {
public:
    // Key to text, looked up by std::string_view without making a string.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view _Key) const { return std::hash<std::string_view>{}(_Key); }
    };
    using Table = std::unordered_map<std::string, std::string, KeyHash, std::equal_to<>>;

    // Adds the texts to `table`; false when the document could not be read at all.
    static bool Parse(std::string_view xml, std::string_view source, Table& table);
};
