/*
 * Builds compact JSON text by appending to one string. Each value or key first passes through
 * BeforeValue, which decides about the comma from a stack with one flag per open container and
 * from a flag saying that a key was just written. Nesting is not checked: the caller must pair
 * each Begin with its End and write a key before each value in an object. Text is escaped byte by
 * byte, with multi-byte sequences validated before they are copied.
 */
#include "sdk/telemetry/Json/OtelJsonWriter.h"

#include <charconv>

namespace Nuvio::Sdk::OpenTelemetry {

namespace {

// Length of the well-formed UTF-8 sequence at `i` (shortest forms only, no surrogates,
// nothing above U+10FFFF), or 0 when the byte there starts none.
size_t Utf8SequenceLength(std::string_view s, size_t i) {
    // Plain char may be signed, in which case a byte such as 0xC3 would be negative and fail the
    // range checks below.
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    const size_t left = s.size() - i;
    auto cont = [&](size_t k) { return (b(k) & 0xC0) == 0x80; };
    // Lead bytes 0xC0 and 0xC1 are left out because they could only encode values below 0x80. For
    // example, C3 A9 returns 2, while C3 at the end of the text returns 0.
    if (c >= 0xC2 && c <= 0xDF) return left >= 2 && cont(i + 1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (left < 3 || !cont(i + 1) || !cont(i + 2)) return 0;
        // E0 9F BF would decode to U+07FF, which fits in two bytes, so a second byte below 0xA0 is
        // refused.
        if (c == 0xE0 && b(i + 1) < 0xA0) return 0;   // overlong
        // ED A0 80 would decode to U+D800, the first surrogate.
        if (c == 0xED && b(i + 1) >= 0xA0) return 0;  // surrogate
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (left < 4 || !cont(i + 1) || !cont(i + 2) || !cont(i + 3)) return 0;
        if (c == 0xF0 && b(i + 1) < 0x90) return 0;   // overlong
        // F4 8F BF BF is U+10FFFF, the last code point; F4 90 80 80 would be U+110000.
        if (c == 0xF4 && b(i + 1) >= 0x90) return 0;  // above U+10FFFF
        return 4;
    }
    return 0;
}

}  // namespace

void OtelJsonWriter::AppendQuoted(std::string& _out, std::string_view _text) {
    static constexpr char c_Hex[] = "0123456789abcdef";
    _out.push_back('"');
    size_t i = 0;
    while (i < _text.size()) {
        const auto c = static_cast<unsigned char>(_text[i]);
        if (c < 0x80) {
            switch (c) {
                case '"': _out += "\\\""; break;
                case '\\': _out += "\\\\"; break;
                case '\n': _out += "\\n"; break;
                case '\r': _out += "\\r"; break;
                case '\t': _out += "\\t"; break;
                case '\b': _out += "\\b"; break;
                case '\f': _out += "\\f"; break;
                default:
                    if (c < 0x20) {
                        _out += "\\u00";
                        _out.push_back(c_Hex[c >> 4]);
                        _out.push_back(c_Hex[c & 0xF]);
                    } else {
                        _out.push_back(static_cast<char>(c));
                    }
            }
            ++i;
            continue;
        }
        const size_t length = Utf8SequenceLength(_text, i);
        // Only one byte is skipped, so scanning resumes at the very next one. The bytes E2 82
        // followed by A give two replacement characters and then the A, which is not swallowed.
        if (length == 0) {
            _out += "\xEF\xBF\xBD";  // U+FFFD for a byte that starts no valid sequence
            ++i;
        } else {
            _out.append(_text.substr(i, length));
            i += length;
        }
    }
    _out.push_back('"');
}

// For the members a=1 and b=2, the first key finds the flag false and sets it, the value 1 clears
// m_AfterKey and returns without a comma, and the second key finds the flag true and writes one.
// Outside any container no separator is written.
void OtelJsonWriter::BeforeValue() {
    if (m_AfterKey) {
        m_AfterKey = false;
        return;
    }
    if (!m_HasElements.empty()) {
        if (m_HasElements.back()) m_Out.push_back(',');
        m_HasElements.back() = true;
    }
}

void OtelJsonWriter::BeginObject() {
    // Called before the new entry is pushed, because it has to mark the element in the parent
    // container, not in the object being opened.
    BeforeValue();
    m_Out.push_back('{');
    m_HasElements.push_back(false);
}

void OtelJsonWriter::EndObject() {
    m_Out.push_back('}');
    // Needs a matching BeginObject; popping an empty vector is undefined behaviour.
    m_HasElements.pop_back();
}

void OtelJsonWriter::BeginArray() {
    BeforeValue();
    m_Out.push_back('[');
    m_HasElements.push_back(false);
}

void OtelJsonWriter::EndArray() {
    m_Out.push_back(']');
    m_HasElements.pop_back();
}

void OtelJsonWriter::Key(std::string_view _name) {
    BeforeValue();
    AppendQuoted(m_Out, _name);
    m_Out.push_back(':');
    // Set after the key's own BeforeValue call, so that the next value follows the colon directly.
    m_AfterKey = true;
}

void OtelJsonWriter::String(std::string_view _text) {
    BeforeValue();
    AppendQuoted(m_Out, _text);
}

void OtelJsonWriter::Bool(bool _value) {
    BeforeValue();
    m_Out += _value ? "true" : "false";
}

void OtelJsonWriter::Int(int64_t _value) {
    BeforeValue();
    // The longest result, -9223372036854775808, has 20 characters, so the conversion cannot run
    // out of room and its error code needs no check.
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), _value);
    m_Out.append(buffer, result.ptr);
}

void OtelJsonWriter::UInt(uint64_t _value) {
    BeforeValue();
    // The largest value, 18446744073709551615, also has 20 digits and fits.
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), _value);
    m_Out.append(buffer, result.ptr);
}

// Only the separator is handled here; the text is neither escaped nor checked, so the caller must
// pass one complete JSON value.
void OtelJsonWriter::Raw(std::string_view _json) {
    BeforeValue();
    m_Out.append(_json);
}

}  // namespace Nuvio::Sdk::OpenTelemetry
