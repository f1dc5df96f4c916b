/*
 * Declares the conversion between numbers and their text under a culture's conventions, plus the
 * flags that say which notations a parse accepts. Formatting is a set of ToString overloads picked
 * by argument type, and the 32-bit integer one forwards to the 64-bit one. Parsing comes in two
 * forms: Try functions that return an optional, and Parse functions that throw. The default
 * culture is looked up again at each call that omits it, so callers that need stable output must
 * pass one.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/culture/CultureInfo.h"

namespace platform {

// .NET's number styles for parsing.
enum class NumberStyles : uint32_t {
    None = 0,
    AllowLeadingWhite = 1,
    AllowTrailingWhite = 2,
    AllowLeadingSign = 4,
    AllowTrailingSign = 8,
    AllowParentheses = 16,
    AllowDecimalPoint = 32,
    AllowThousands = 64,
    AllowExponent = 128,
    // Combined values are sums of the single bits above. Integer is 1 + 2 + 4, and Number is 1 + 2
    // + 4 + 8 + 32 + 64, which leaves out parentheses and exponents.
    Integer = 7,
    Number = 111,
    // 1 + 2 + 4 + 32 + 128, so no trailing sign, parentheses or group separators. Adding
    // AllowThousands (64) gives the 231 below.
    Float = 167,
    // What float.Parse and double.Parse use when given none.
    FloatAndThousands = 231,
};
constexpr NumberStyles operator|(NumberStyles a, NumberStyles b) {
    return static_cast<NumberStyles>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasStyle(NumberStyles styles, NumberStyles flag) {
    // True when at least one bit is shared, not when the whole flag is present: testing
    // AllowLeadingSign against Integer gives 4 & 7 = 4, hence true. Pass a single bit to get an
    // exact answer.
    return (static_cast<uint32_t>(styles) & static_cast<uint32_t>(flag)) != 0;
}

class FormatException : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// Number texts as .NET writes and reads them in a culture.
// Formats: "" / "G" / "R" (shortest text that reads back the same value), "G<n>", "F<n>",
// "N<n>" (grouped), "D<n>" (integers), and custom patterns of '0', '#', '.', ',' and literal
// text ("0.##", "00", "#,##0.00", "0.0' ms'").
class Number {
public:
    static std::string ToString(double value, std::string_view format = {},
                                const CultureInfo& culture = CultureInfo::CurrentCulture());
    // Kept apart from the double overload because widening changes the shortest text: 0.1f becomes
    // 0.10000000149011612 as a double.
    static std::string ToString(float value, std::string_view format = {},
                                const CultureInfo& culture = CultureInfo::CurrentCulture());
    // An unsigned 32-bit argument is ambiguous between these overloads, so cast it to int64_t
    // first.
    static std::string ToString(int64_t value, std::string_view format = {},
                                const CultureInfo& culture = CultureInfo::CurrentCulture());
    static std::string ToString(int32_t value, std::string_view format = {},
                                const CultureInfo& culture = CultureInfo::CurrentCulture()) {
        // The cast selects the int64_t overload; without it this function would call itself
        // forever.
        return ToString(static_cast<int64_t>(value), format, culture);
    }

    static std::optional<double> TryParseDouble(std::string_view text,
                                                NumberStyles styles = NumberStyles::FloatAndThousands,
                                                const CultureInfo& culture = CultureInfo::CurrentCulture());
    static std::optional<float> TryParseFloat(std::string_view text,
                                              NumberStyles styles = NumberStyles::FloatAndThousands,
                                              const CultureInfo& culture = CultureInfo::CurrentCulture());
    static std::optional<int64_t> TryParseInt64(std::string_view text, NumberStyles styles = NumberStyles::Integer,
                                                const CultureInfo& culture = CultureInfo::CurrentCulture());
    static std::optional<int32_t> TryParseInt32(std::string_view text, NumberStyles styles = NumberStyles::Integer,
                                                const CultureInfo& culture = CultureInfo::CurrentCulture());
    // These throw FormatException (std::overflow_error for integers out of range).
    static double ParseDouble(std::string_view text, NumberStyles styles = NumberStyles::FloatAndThousands,
                              const CultureInfo& culture = CultureInfo::CurrentCulture());
    static float ParseFloat(std::string_view text, NumberStyles styles = NumberStyles::FloatAndThousands,
                            const CultureInfo& culture = CultureInfo::CurrentCulture());
    static int64_t ParseInt64(std::string_view text, NumberStyles styles = NumberStyles::Integer,
                              const CultureInfo& culture = CultureInfo::CurrentCulture());
    static int32_t ParseInt32(std::string_view text, NumberStyles styles = NumberStyles::Integer,
                              const CultureInfo& culture = CultureInfo::CurrentCulture());

    // "True" / "False".
    static std::string ToString(bool value) { return value ? "True" : "False"; }
    // "true"/"false" in any case, surrounding blanks allowed.
    static std::optional<bool> TryParseBool(std::string_view text);
};

}  // namespace platform
