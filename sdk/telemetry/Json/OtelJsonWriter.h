#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Nuvio::Sdk::OpenTelemetry {

// The compact JSON writer of the telemetry payloads: no indentation or line breaks, no
// type names; members without a value are simply not written by the models. Numbers
// are written raw (the number writer decides their text). Strings are escaped, and
// bytes that are no valid UTF-8 are written as U+FFFD, so a payload is always valid
// JSON whatever text a log entry or label carries.
class OtelJsonWriter {
public:
    OtelJsonWriter() { m_Out.reserve(256); }

    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    // A member name; the next value written belongs to it.
    void Key(std::string_view _name);

    void String(std::string_view _text);
    void Bool(bool _value);
    void Int(int64_t _value);
    void UInt(uint64_t _value);
    // A number already formatted as JSON (or any valid JSON value text).
    void Raw(std::string_view _json);

    const std::string& Text() const { return m_Out; }
    std::string Take() { return std::move(m_Out); }

    // Appends the quoted, escaped form of the text.
    static void AppendQuoted(std::string& _out, std::string_view _text);

private:
    void BeforeValue();

    std::string m_Out;
    // One entry per open object or array: whether it already holds an element.
    std::vector<bool> m_HasElements;
    bool m_AfterKey = false;
};

}  // namespace Nuvio::Sdk::OpenTelemetry
