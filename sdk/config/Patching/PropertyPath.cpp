/*
 * Turns text such as a.b[2]["c.d"] into a list of parts and back. Parse makes one pass from left
 * to right, with expectName recording whether a member name is due. Bare names end at a dot or an
 * opening bracket, so a name containing either has to be written as a quoted key. Malformed text
 * raises ArgumentException through Invalid, and no partial path is returned.
 */
#include "sdk/config/Patching/PropertyPath.h"

#include <charconv>

#include "sdk/config/ConfigExceptions.h"

namespace Nuvio::Sdk::Configuration {

PropertyPath::Part PropertyPath::Part::MakeName(std::string name) {
    Part p;
    p.Kind = PartKind::Name;
    p.Name = std::move(name);
    return p;
}

PropertyPath::Part PropertyPath::Part::MakeIndex(int32_t index) {
    Part p;
    p.Kind = PartKind::Index;
    p.Index = index;
    return p;
}

PropertyPath::Part PropertyPath::Part::MakeKey(Json key) {
    Part p;
    p.Kind = PartKind::Key;
    // Name mirrors a text key so that JsonBuilder and JsonMerger can read it for names and keys
    // alike. It has to be copied before the key is moved from.
    if (key.is_string()) p.Name = key.get<std::string>();
    p.Key = std::move(key);
    return p;
}

// Kinds are compared first, so the name a and the key ["a"] differ although both select the same
// object member.
bool PropertyPath::Part::operator==(const Part& other) const {
    if (Kind != other.Kind) return false;
    switch (Kind) {
        case PartKind::Name: return Name == other.Name;
        case PartKind::Index: return Index == other.Index;
        case PartKind::Key: return DeepEquals(Key, other.Key);
    }
    return false;
}

namespace {

[[noreturn]] void Invalid(std::string_view text, std::string_view why) {
    throw ArgumentException("Invalid property path '" + std::string(text) + "': " + std::string(why) + ".",
                            "propertyPath");
}

// Reads a quoted key starting at text[pos] (the quote); returns the position after the
// closing quote.
size_t ReadQuoted(std::string_view text, size_t pos, std::string& out) {
    const char quote = text[pos++];
    while (pos < text.size()) {
        char c = text[pos++];
        if (c == quote) return pos;
        // A backslash makes the next character literal: an escaped quote does not end the key, and
        // \n gives the letter n, not a line break. A backslash at the very end of the text counts
        // as unterminated.
        if (c == '\\') {
            if (pos >= text.size()) break;
            c = text[pos++];
        }
        out += c;
    }
    Invalid(text, "unterminated quoted key");
}

}  // namespace

PropertyPath PropertyPath::Parse(std::string_view text) {
    std::vector<Part> parts;
    size_t pos = 0;
    bool expectName = true;  // at the start or after a "."
    while (pos < text.size()) {
        const char c = text[pos];
        if (c == '.') {
            // Refuses a leading dot and a doubled one, as in a..b.
            if (expectName) Invalid(text, "empty member name");
            expectName = true;
            ++pos;
            continue;
        }
        if (c == '[') {
            ++pos;
            if (pos < text.size() && (text[pos] == '"' || text[pos] == '\'')) {
                std::string key;
                pos = ReadQuoted(text, pos, key);
                if (pos >= text.size() || text[pos] != ']') Invalid(text, "expected ']'");
                ++pos;
                parts.push_back(Part::MakeKey(Json(std::move(key))));
            } else {
                auto close = text.find(']', pos);
                if (close == std::string_view::npos) Invalid(text, "expected ']'");
                std::string_view inner = text.substr(pos, close - pos);
                pos = close + 1;
                int32_t index = 0;
                auto [end, ec] = std::from_chars(inner.data(), inner.data() + inner.size(), index);
                // The whole inner text must be a non-negative int32 to count as an index: [12]
                // does, while [-1], [1.5] and [3000000000] go on to be read as JSON keys.
                // from_chars accepts a minus sign, hence the separate test, and the empty check
                // must come before inner[0].
                if (!inner.empty() && ec == std::errc() && end == inner.data() + inner.size() && inner[0] != '-') {
                    parts.push_back(Part::MakeIndex(index));
                } else {
                    // The false argument turns off parse exceptions, so bad text such as [abc] or
                    // [] comes back as a discarded value. Arrays and objects are refused too,
                    // which leaves scalars such as true or -1 as keys.
                    Json key = Json::parse(inner, nullptr, false);
                    if (key.is_discarded() || key.is_structured()) Invalid(text, "bad bracketed part");
                    parts.push_back(Part::MakeKey(std::move(key)));
                }
            }
            expectName = false;
            continue;
        }
        // After a finished part only a dot or a bracket may follow: [0].a is accepted, [0]a is
        // not.
        if (!expectName) Invalid(text, "expected '.' or '['");
        auto end = text.find_first_of(".[", pos);
        if (end == std::string_view::npos) end = text.size();
        parts.push_back(Part::MakeName(std::string(text.substr(pos, end - pos))));
        pos = end;
        expectName = false;
    }
    // A trailing dot leaves expectName set and is refused. Empty text leaves it set as well but
    // has no parts, and gives the empty path.
    if (expectName && !parts.empty()) Invalid(text, "empty member name");
    return PropertyPath(std::move(parts));
}

// Name a, index 2 and name b give a[2].b; the first part gets no dot. Keys are written as JSON, so
// text keys appear in double quotes. Names are not escaped: one made as "a.b" would parse back as
// two parts.
std::string PropertyPath::ToString() const {
    std::string out;
    for (const auto& part : _parts) {
        switch (part.Kind) {
            case PartKind::Name:
                if (!out.empty()) out += '.';
                out += part.Name;
                break;
            case PartKind::Index: out += "[" + std::to_string(part.Index) + "]"; break;
            case PartKind::Key: out += "[" + DumpJson(part.Key) + "]"; break;
        }
    }
    return out;
}

}  // namespace Nuvio::Sdk::Configuration
