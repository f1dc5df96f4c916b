/*
 * Turns one JSON scalar into a bool, integer, double or string, or throws
 * JsonSerializationException. Each reader tests the kind of the value first; texts meant as
 * numbers go through Trim and a strict parser that must use up the whole text. ReadUInt64 leans on
 * ReadInt64 for what is not already unsigned. Nothing is kept between calls, so the readers can be
 * called in any order.
 */
#include "sdk/config/Serialization/ScalarReaders.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "sdk/config/ConfigExceptions.h"

namespace Nuvio::Sdk::Configuration::ScalarReaders {

namespace {

// Returns a view into the caller's text, so that text must outlive the result. Blank text comes
// back empty, which both parsers reject.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

[[noreturn]] void Fail(const Json& value, std::string_view typeName) {
    throw JsonSerializationException("Error converting value " + Describe(value) + " to type '" +
                                     std::string(typeName) + "'.");
}

// std::from_chars takes no leading '+', so it is dropped first. It does accept "inf" and "nan",
// hence the isfinite test, and the end check rejects leftovers such as "1.5x".
bool ParseDouble(std::string_view text, double& out) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

// False for "1.5" or "1e3", because parsing stops before the end, and for values that overflow
// int64_t. out may already hold the leading digits then, so use it only on true.
bool ParseInt(std::string_view text, int64_t& out) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // The casts matter: std::tolower is undefined for a negative char.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

std::string Describe(const Json& value) {
    std::string text = value.is_string() ? value.get_ref<const std::string&>() : DumpJson(value);
    // 61 bytes plus the three dots keep a cut text at exactly 64.
    if (text.size() > 64) text = text.substr(0, 61) + "...";
    return "'" + text + "' (" + JsonKindName(value) + ")";
}

// Any non-zero number is true, so 0.5 is true, but the text "1" fails because only the two words
// are accepted. Null fails too.
bool ReadBool(const Json& value) {
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number()) return value.get<double>() != 0.0;
    if (value.is_string()) {
        std::string_view text = Trim(value.get_ref<const std::string&>());
        if (EqualsIgnoreCase(text, "true")) return true;
        if (EqualsIgnoreCase(text, "false")) return false;
    }
    Fail(value, "bool");
}

int64_t ReadInt64(const Json& value, int64_t min, int64_t max, std::string_view typeName) {
    int64_t result = 0;
    // Tested before is_number_integer, which also holds for unsigned numbers; a value above the
    // int64_t maximum would otherwise turn negative.
    if (value.is_number_unsigned()) {
        uint64_t u = value.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) Fail(value, typeName);
        result = static_cast<int64_t>(u);
    } else if (value.is_number_integer()) {
        result = value.get<int64_t>();
    } else if (value.is_number_float() || value.is_string()) {
        double d = 0;
        if (value.is_string()) {
            // Text must be a whole integer: "42" reads as 42, while "2.5" fails even though the
            // number 2.5 is rounded to 2.
            if (ParseInt(value.get_ref<const std::string&>(), result)) {
                if (result < min || result > max) Fail(value, typeName);
                return result;
            }
            Fail(value, typeName);
        }
        d = value.get<double>();
        if (!std::isfinite(d)) Fail(value, typeName);
        // Rounding comes before the range test: with max 255, 255.4 becomes 255 and fits, while
        // 255.6 becomes 256 and fails.
        d = std::nearbyint(d);  // default rounding mode: to nearest, ties to even
        if (d < static_cast<double>(min) || d > static_cast<double>(max)) Fail(value, typeName);
        result = static_cast<int64_t>(d);
    } else {
        Fail(value, typeName);
    }
    if (result < min || result > max) Fail(value, typeName);
    return result;
}

uint64_t ReadUInt64(const Json& value, uint64_t max, std::string_view typeName) {
    if (value.is_number_unsigned()) {
        uint64_t u = value.get<uint64_t>();
        if (u > max) Fail(value, typeName);
        return u;
    }
    // A minimum of 0 rejects negative values. Texts also take this path, so they cannot exceed the
    // int64_t maximum even when max is larger.
    int64_t signedValue = ReadInt64(value, 0, std::numeric_limits<int64_t>::max(), typeName);
    if (static_cast<uint64_t>(signedValue) > max) Fail(value, typeName);
    return static_cast<uint64_t>(signedValue);
}

double ReadDouble(const Json& value, std::string_view typeName) {
    if (value.is_number()) return value.get<double>();
    if (value.is_string()) {
        double d = 0;
        if (ParseDouble(value.get_ref<const std::string&>(), d)) return d;
    }
    Fail(value, typeName);
}

std::string FormatDouble(double value) {
    // Handled first because std::to_chars would write "nan" and "inf" instead.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, ec == std::errc() ? end : buffer);
    auto e = text.find('e');
    if (e != std::string::npos) text[e] = 'E';
    return text;
}

// Null becomes an empty string; arrays and objects throw. Unsigned is tested before integer so
// that large values do not print as negative.
std::string ReadString(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_null()) return {};
    if (value.is_boolean()) return value.get<bool>() ? "True" : "False";
    if (value.is_number_unsigned()) return std::to_string(value.get<uint64_t>());
    if (value.is_number_integer()) return std::to_string(value.get<int64_t>());
    if (value.is_number_float()) return FormatDouble(value.get<double>());
    throw JsonSerializationException(std::string("Unexpected ") + JsonKindName(value) + " when reading a string.");
}

}  // namespace Nuvio::Sdk::Configuration::ScalarReaders
