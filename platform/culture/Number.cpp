/*
 * Converts numbers to text and back under a culture's symbols. Formatting first turns the value
 * into a string of decimal digits with a scale, then lays those digits out by a standard letter or
 * a custom pattern, so rounding for custom patterns and grouping work on digits and not on binary
 * fractions. Parsing goes the other way: the culture's text is rewritten into plain ASCII that
 * std::from_chars accepts, and the result is checked for range. The Parse functions build on the
 * same helpers as their TryParse counterparts and turn failure into exceptions.
 */
#include "platform/culture/Number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

#include "platform/text/TextUtil.h"

namespace platform {

namespace {

// A decimal number: value = 0.d1d2d3... x 10^scale, digits without leading zeros.
struct Decimal {
    // Kept apart from the digits, so a negative zero still carries its sign into the output.
    bool negative = false;
    std::string digits;  // empty: zero
    // The number of digits before the decimal point when positive: 123.4 is "1234" with scale 3.
    // Small values go negative: 0.005 is "5" with scale -2.
    int scale = 0;
};

// "1.25e+02" yields digits "125" and exponent 2, hence scale 3, because the point sits before the
// first digit here and after it in the input. The text must contain an 'e', which rules out
// infinity and NaN; FormatFloating handles those beforehand.
Decimal FromScientific(const char* begin, const char* end, bool negative) {
    // "d.ddddde+XX" or "de+XX"
    Decimal d;
    d.negative = negative;
    const char* e = static_cast<const char*>(std::memchr(begin, 'e', static_cast<size_t>(end - begin)));
    for (const char* p = begin; p < e; ++p) {
        if (*p != '.') d.digits += *p;
    }
    int exponent = 0;
    // std::from_chars rejects a plus sign but takes a minus, so only the plus is skipped.
    std::from_chars(e + 1 + (e[1] == '+' ? 1 : 0), end, exponent);
    d.scale = exponent + 1;
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) d.scale = 0;
    return d;
}

// Without a precision, std::to_chars writes the fewest digits that read back as the same T. The
// type matters: 0.1f gives "1" here but would show extra digits once widened to double.
template <class T>
Decimal Shortest(T value) {
    char buffer[64];
    auto r = std::to_chars(buffer, buffer + sizeof(buffer), std::fabs(value), std::chars_format::scientific);
    return FromScientific(buffer, r.ptr, std::signbit(value));
}

// Rounds to `digits` significant digits, which must be at least 1: the precision passed on counts
// only those after the first.
Decimal Significant(double value, int digits) {
    // ParseStandard lets through at most three precision digits, so 999 digits plus point and
    // exponent fit.
    char buffer[1100];
    auto r = std::to_chars(buffer, buffer + sizeof(buffer), std::fabs(value), std::chars_format::scientific, digits - 1);
    return FromScientific(buffer, r.ptr, std::signbit(value));
}

// Rounds the exact binary value to `decimals` places, so the result has to be laid out with the
// same number of decimals.
Decimal FixedDigits(double value, int decimals) {
    // The largest double has 309 digits before the point; 400 leaves room for them and the point
    // besides the decimals.
    std::string buffer(400 + static_cast<size_t>(decimals), '\0');
    auto r = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value), std::chars_format::fixed, decimals);
    Decimal d;
    d.negative = std::signbit(value);
    int integerDigits = 0;
    bool seenPoint = false;
    for (char* p = buffer.data(); p < r.ptr; ++p) {
        if (*p == '.') {
            seenPoint = true;
            continue;
        }
        if (!seenPoint) ++integerDigits;
        d.digits += *p;
    }
    size_t lead = 0;
    while (lead < d.digits.size() && d.digits[lead] == '0') ++lead;
    d.digits.erase(0, lead);
    // Each leading zero removed lowers the scale by one. 0.05 arrives as "005" with one integer
    // digit; two zeros go, leaving "5" with scale -1.
    d.scale = integerDigits - static_cast<int>(lead);
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) d.scale = 0;
    return d;
}

Decimal FromInteger(int64_t value) {
    Decimal d;
    d.negative = value < 0;
    // Adding 1 before negating keeps INT64_MIN in range, since its magnitude does not fit in an
    // int64_t.
    uint64_t magnitude = d.negative ? static_cast<uint64_t>(-(value + 1)) + 1 : static_cast<uint64_t>(value);
    d.digits = std::to_string(magnitude);
    if (magnitude == 0) d.digits.clear();
    // Must be set before the trailing zeros go: 1200 becomes "12" with scale 4.
    d.scale = static_cast<int>(d.digits.size());
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

// Rounds half away from zero at `position` digits after the first (digit-string rounding).
void RoundHalfUp(Decimal& d, int position) {
    // The value is then less than a tenth of the last kept place, so it can only round to zero.
    if (position < 0) {
        d.digits.clear();
        d.scale = 0;
        return;
    }
    if (static_cast<size_t>(position) >= d.digits.size()) return;
    bool up = d.digits[static_cast<size_t>(position)] >= '5';
    d.digits.resize(static_cast<size_t>(position));
    if (up) {
        // Carries leftward: each 9 that would become 0 is dropped, as trailing zeros are not
        // stored. 9.96 to one decimal keeps "99", loses both nines, and ends as "1" with scale 2,
        // which is 10.
        int i = position - 1;
        while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9') {
            d.digits.pop_back();
            --i;
        }
        if (i < 0) {
            d.digits = "1";
            ++d.scale;
        } else {
            ++d.digits[static_cast<size_t>(i)];
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) d.scale = 0;
}

// Positions outside the stored digits read as zero on both sides, which supplies the trailing
// zeros of 1200 and the leading ones of 0.005.
char DigitAt(const Decimal& d, int index) {  // index 0 = first significant digit
    return (index >= 0 && static_cast<size_t>(index) < d.digits.size()) ? d.digits[static_cast<size_t>(index)] : '0';
}

// With a scale of 0 or less there are no integer digits, and minDigits decides whether a zero
// appears. Padding comes before grouping, so forced zeros are grouped too.
std::string IntegerPart(const Decimal& d, int minDigits, const std::string& group, int groupSize) {
    std::string integer;
    for (int i = 0; i < d.scale; ++i) integer += DigitAt(d, i);
    while (static_cast<int>(integer.size()) < minDigits) integer.insert(integer.begin(), '0');
    if (!group.empty() && groupSize > 0 && integer.size() > static_cast<size_t>(groupSize)) {
        std::string grouped;
        // The leftmost group takes the remainder: 1234567 in threes starts with one digit, giving
        // 1, 234 and 567. A remainder of 0 means a full first group.
        size_t first = integer.size() % static_cast<size_t>(groupSize);
        if (first == 0) first = static_cast<size_t>(groupSize);
        grouped = integer.substr(0, first);
        for (size_t i = first; i < integer.size(); i += static_cast<size_t>(groupSize)) {
            grouped += group;
            grouped += integer.substr(i, static_cast<size_t>(groupSize));
        }
        integer = grouped;
    }
    return integer;
}

// Starts at the digit just after the point. For "5" with scale -2 the indexes run -2, -1, 0 and
// give "005".
std::string FractionPart(const Decimal& d, int count) {
    std::string fraction;
    for (int i = 0; i < count; ++i) fraction += DigitAt(d, d.scale + i);
    return fraction;
}

// Does no rounding; the caller has already chosen the digits, and maxDigits only decides when the
// exponent form takes over.
std::string FormatGeneral(const Decimal& d, int maxDigits, const NumberFormatInfo& nfi) {
    std::string out = d.negative ? nfi.negativeSign : "";
    if (d.digits.empty()) return out + "0";
    int scale = d.scale;
    // 0.0001 has scale -3 and is still written out, while 0.00001 has scale -4 and becomes
    // "1E-05".
    if (scale > maxDigits || scale < -3) {
        out += d.digits[0];
        if (d.digits.size() > 1) out += nfi.decimalSeparator + d.digits.substr(1);
        int exponent = scale - 1;
        out += 'E';
        // The exponent uses plain signs, unlike the number itself, which takes the culture's
        // negative sign.
        out += exponent < 0 ? "-" : "+";
        std::string e = std::to_string(std::abs(exponent));
        if (e.size() < 2) e.insert(e.begin(), '0');
        return out + e;
    }
    out += IntegerPart(d, 1, "", 0);
    // Negative for integers with stripped zeros: 1200 gives 2 - 4, so no separator is written.
    int decimals = static_cast<int>(d.digits.size()) - scale;
    if (decimals > 0) out += nfi.decimalSeparator + FractionPart(d, decimals);
    return out;
}

// Expects digits already rounded to `decimals`; any places they do not fill come out as zeros, so
// 1.5 with three decimals is "1.500".
std::string FormatFixed(const Decimal& d, int decimals, bool grouped, const NumberFormatInfo& nfi) {
    std::string out = d.negative ? nfi.negativeSign : "";
    out += IntegerPart(d, 1, grouped ? nfi.groupSeparator : "", nfi.groupSize);
    if (decimals > 0) out += nfi.decimalSeparator + FractionPart(d, decimals);
    return out;
}

struct CustomPattern {
    std::string prefix, suffix;
    // Zero when the pattern has no '0' before the point, so 0.5 under "#.##" is written without a
    // leading zero.
    int minInteger = 0;
    // Reaches to the last '0' after the point, while maxDecimals counts '#' as well: "0.0#" has 1
    // and 2.
    int minDecimals = 0;
    int maxDecimals = 0;
    bool grouped = false;
    bool percent = false;
};

// Splits a pattern into prefix, number and suffix. The first placeholder starts the number and the
// first other character ends it; placeholders after that are plain suffix text. Only the section
// before the first ';' is used, for all values.
CustomPattern ParseCustom(std::string_view format) {
    size_t semicolon = format.find(';');
    if (semicolon != std::string_view::npos) format = format.substr(0, semicolon);
    CustomPattern p;
    bool inNumber = false, afterNumber = false, inDecimals = false;
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c == '\'' || c == '"') {
            size_t close = format.find(c, i + 1);
            // A quote that is not closed makes the rest of the format literal.
            std::string_view literal = format.substr(i + 1, close == std::string_view::npos ? std::string_view::npos : close - i - 1);
            (inNumber || afterNumber ? p.suffix : p.prefix) += literal;
            if (inNumber) afterNumber = true, inNumber = false;
            i = close == std::string_view::npos ? format.size() : close;
            continue;
        }
        // A backslash at the very end has nothing to escape and is handled below as an ordinary
        // character.
        if (c == '\\' && i + 1 < format.size()) {
            (inNumber || afterNumber ? p.suffix : p.prefix) += format[++i];
            if (inNumber) afterNumber = true, inNumber = false;
            continue;
        }
        bool placeholder = (c == '0' || c == '#' || c == '.' || c == ',');
        if (placeholder && !afterNumber) {
            inNumber = true;
            if (c == '.') {
                inDecimals = true;
            } else if (c == ',') {
                // A comma anywhere before the point switches grouping on; its position does not
                // matter, since the group size comes from the culture.
                if (!inDecimals) p.grouped = true;
            } else if (inDecimals) {
                ++p.maxDecimals;
                // A '0' also forces the '#' places before it: "0.#0" needs two decimals.
                if (c == '0') p.minDecimals = p.maxDecimals;
            } else if (c == '0') {
                ++p.minInteger;
            } else if (p.minInteger > 0) {
                ++p.minInteger;  // '#' after a '0' still forces the digit: "0#" is "00"
            }
            continue;
        }
        // The sign is still copied into the prefix or suffix below; the flag makes FormatCustom
        // scale the value.
        if (c == '%') p.percent = true;
        if (inNumber) {
            inNumber = false;
            afterNumber = true;
        }
        (afterNumber ? p.suffix : p.prefix) += c;
    }
    return p;
}

// Takes the decimal by value because percent scaling and rounding change it.
std::string FormatCustom(Decimal d, std::string_view format, const NumberFormatInfo& nfi) {
    CustomPattern p = ParseCustom(format);
    // Multiplies by 100 by moving the point, with no binary arithmetic. It has to precede
    // rounding: 0.256 under "0%" becomes 25.6 and then 26. Zero keeps scale 0.
    if (p.percent && !d.digits.empty()) d.scale += 2;
    // Scale plus decimals is the count of digits to keep: 1234.567 with two decimals keeps 4 + 2
    // digits and becomes 1234.57.
    RoundHalfUp(d, d.scale + p.maxDecimals);
    // The sign goes before the prefix, so -5 under "$0" is "-$5".
    std::string out = d.negative ? nfi.negativeSign : "";
    out += p.prefix;
    std::string integer = IntegerPart(d, p.minInteger, p.grouped ? nfi.groupSeparator : "", nfi.groupSize);
    out += integer;
    // Writes as many decimals as there are digits, held between the two limits: 1.5 under "0.00#"
    // has one, raised to two, giving "1.50".
    int decimals = std::max(p.minDecimals, std::min(p.maxDecimals, static_cast<int>(d.digits.size()) - d.scale));
    if (decimals > 0) out += nfi.decimalSeparator + FractionPart(d, decimals);
    return out + p.suffix;
}

struct StandardFormat {
    char letter = 0;  // 0: custom
    // -1 means no precision was given, which differs from an explicit 0.
    int precision = -1;
};

// Recognizes a letter followed by up to three digits, in either case; anything else, such as
// "0.00" or "F1234", is left as a custom pattern. An unknown single letter is still returned as a
// letter, so the callers reject it with an exception.
StandardFormat ParseStandard(std::string_view format) {
    StandardFormat f;
    if (format.empty()) {
        f.letter = 'G';
        return f;
    }
    char c = ToUpperAscii(format[0]);
    if (c < 'A' || c > 'Z') return f;
    if (format.size() == 1) {
        f.letter = c;
        return f;
    }
    int precision = 0;
    for (size_t i = 1; i < format.size(); ++i) {
        if (format[i] < '0' || format[i] > '9' || i > 3) return f;  // a custom pattern
        precision = precision * 10 + (format[i] - '0');
    }
    f.letter = c;
    f.precision = precision;
    return f;
}

// NaN and infinity are answered first, since the digit helpers need finite input. The rest depends
// on the format letter, with defaultDigits set to the precision of T by the callers.
template <class T>
std::string FormatFloating(T value, std::string_view format, const CultureInfo& culture, int defaultDigits) {
    const NumberFormatInfo& nfi = culture.NumberFormat();
    if (std::isnan(value)) return nfi.nanSymbol;
    if (std::isinf(value)) return value > 0 ? nfi.positiveInfinitySymbol : nfi.negativeInfinitySymbol;
    StandardFormat f = ParseStandard(format);
    switch (f.letter) {
        case 'G':
        case 'R': {
            if (f.letter == 'R' || f.precision <= 0) {
                Decimal d = Shortest(value);
                // The shortest form may have more digits than the default, so the threshold grows
                // with it. For a double, 1E14 is still written out in full and 1E+15 switches to
                // the exponent form.
                return FormatGeneral(d, std::max(static_cast<int>(d.digits.size()), defaultDigits), nfi);
            }
            // The precision both rounds and sets the threshold: 1234.5 under "G2" becomes "12"
            // with scale 4 and is written "1.2E+03".
            return FormatGeneral(Significant(static_cast<double>(value), f.precision), f.precision, nfi);
        }
        case 'F':
        case 'N': {
            int decimals = f.precision < 0 ? nfi.numberDecimalDigits : f.precision;
            return FormatFixed(FixedDigits(static_cast<double>(value), decimals), decimals, f.letter == 'N', nfi);
        }
        case 0:
            // Cutting to the default digits first removes binary noise before the pattern rounds.
            // 2.675 is stored slightly below that value, yet becomes "2675" here, so "0.00" gives
            // 2.68 where "F2" gives 2.67.
            return FormatCustom(Significant(static_cast<double>(value), defaultDigits), format, nfi);
        default:
            throw FormatException("Format specifier was invalid: " + std::string(format));
    }
}

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Matches `symbol` at `text[i]`; a no-break space in the culture's symbol also accepts a plain space.
bool Match(std::string_view text, size_t& i, std::string_view symbol) {
    // Matching an empty symbol would succeed without advancing, and the digit loop in Normalize
    // would never end.
    if (symbol.empty()) return false;
    if (text.substr(i, symbol.size()) == symbol) {
        i += symbol.size();
        return true;
    }
    if (symbol == "\xC2\xA0" || symbol == "\xE2\x80\xAF") {
        if (i < text.size() && text[i] == ' ') {
            ++i;
            return true;
        }
    }
    return false;
}

// Reads `text` with `styles` into "[-]digits[.digits][e[-]digits]" for from_chars.
std::optional<std::string> Normalize(std::string_view text, NumberStyles styles, const NumberFormatInfo& nfi,
                                     bool allowDecimal) {
    // Runs through the text once, from left to right, each optional part being tried only if its
    // style is set. With '.' for groups and ',' for decimals, "1.234,50" becomes "1234.50".
    size_t i = 0;
    bool negative = false, signSeen = false, parens = false;
    auto skipWhite = [&] {
        while (i < text.size() && IsWhite(text[i])) ++i;
    };
    if (HasStyle(styles, NumberStyles::AllowLeadingWhite)) skipWhite();
    if (HasStyle(styles, NumberStyles::AllowLeadingSign)) {
        if (Match(text, i, nfi.negativeSign)) {
            negative = signSeen = true;
        } else if (Match(text, i, nfi.positiveSign)) {
            // A plus is noted, which rules out a second sign, but is not written, because
            // from_chars rejects it in front.
            signSeen = true;
        }
    }
    // Parentheses stand for a minus and exclude a sign: "(5)" becomes "-5", while "-(5)" fails for
    // lack of a digit after the sign.
    if (!signSeen && HasStyle(styles, NumberStyles::AllowParentheses) && i < text.size() && text[i] == '(') {
        parens = negative = true;
        ++i;
    }
    std::string integer, fraction;
    bool anyDigit = false, inFraction = false;
    while (i < text.size()) {
        char c = text[i];
        if (c >= '0' && c <= '9') {
            (inFraction ? fraction : integer) += c;
            anyDigit = true;
            ++i;
        } else if (allowDecimal && !inFraction && HasStyle(styles, NumberStyles::AllowDecimalPoint) &&
                   Match(text, i, nfi.decimalSeparator)) {
            inFraction = true;
        } else if (!inFraction && anyDigit && HasStyle(styles, NumberStyles::AllowThousands) &&
                   Match(text, i, nfi.groupSeparator)) {
            // group separators are skipped wherever they stand in the integer part
        } else {
            break;
        }
    }
    // Refuses a lone sign or separator. ParseFloating then goes on to try the infinity and NaN
    // symbols.
    if (!anyDigit) return std::nullopt;
    std::string exponent;
    if (HasStyle(styles, NumberStyles::AllowExponent) && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        // Works on a copy of the position, so an 'e' without digits after it stays unread and
        // fails the final length check.
        size_t j = i + 1;
        std::string e;
        if (Match(text, j, nfi.negativeSign)) {
            e = "-";
        } else {
            Match(text, j, nfi.positiveSign);
        }
        size_t digitsAt = j;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9') e += text[j++];
        if (j > digitsAt) {
            exponent = e;
            i = j;
        }
    }
    if (!signSeen && !parens && HasStyle(styles, NumberStyles::AllowTrailingSign)) {
        if (Match(text, i, nfi.negativeSign)) {
            negative = true;
        } else {
            Match(text, i, nfi.positiveSign);
        }
    }
    if (parens) {
        if (i >= text.size() || text[i] != ')') return std::nullopt;
        ++i;
    }
    if (HasStyle(styles, NumberStyles::AllowTrailingWhite)) skipWhite();
    // Whatever is left unread, including parts whose style was not allowed, makes the whole text
    // invalid.
    if (i != text.size()) return std::nullopt;
    std::string out = negative ? "-" : "";
    // from_chars gets a digit before the point in any case: ".5" becomes "0.5", and "5." becomes
    // "5".
    out += integer.empty() ? "0" : integer;
    if (!fraction.empty()) out += "." + fraction;
    if (!exponent.empty()) out += "e" + exponent;
    return out;
}

// Reads straight into T, so a float is rounded once and not by way of double. Text that Normalize
// cannot read is compared with the culture's infinity and NaN symbols.
template <class T>
std::optional<T> ParseFloating(std::string_view text, NumberStyles styles, const CultureInfo& culture) {
    const NumberFormatInfo& nfi = culture.NumberFormat();
    if (auto normalized = Normalize(text, styles, nfi, true)) {
        T value{};
        const char* begin = normalized->data();
        const char* end = begin + normalized->size();
        auto r = std::from_chars(begin, end, value);
        if (r.ec == std::errc() && r.ptr == end) return value;
        // The error code is the same for overflow and underflow, so the size has to be worked out
        // from the text.
        if (r.ec == std::errc::result_out_of_range) {
            // Too large reads as infinity, too small as zero, as .NET does. The decimal
            // magnitude decides which (saturated, so huge exponents cannot overflow).
            const std::string& n = *normalized;
            bool negative = n[0] == '-';
            size_t e = n.find('e');
            long long exponent = e == std::string::npos ? 0 : std::strtoll(n.c_str() + e + 1, nullptr, 10);
            exponent = std::clamp<long long>(exponent, -1'000'000'000LL, 1'000'000'000LL);
            size_t digitsEnd = e == std::string::npos ? n.size() : e;
            size_t point = n.find('.');
            // Without a point, `point` is npos and the minimum falls back to the end of the
            // digits.
            size_t intEnd = std::min(point, digitsEnd);
            std::string_view integer(n.data() + (negative ? 1 : 0), intEnd - (negative ? 1 : 0));
            size_t firstNonZero = integer.find_first_not_of('0');
            long long magnitude10;
            if (firstNonZero != std::string_view::npos) {
                // Gives the decimal scale of the value: "123e400" has 403. In the other branch,
                // zeros after the point count down, so "0.001" has -2.
                magnitude10 = exponent + static_cast<long long>(integer.size() - firstNonZero);
            } else {
                std::string_view fraction = point == std::string::npos ? std::string_view() : std::string_view(n.data() + point + 1, digitsEnd - point - 1);
                size_t lead = fraction.find_first_not_of('0');
                magnitude10 = exponent - static_cast<long long>(lead == std::string_view::npos ? fraction.size() : lead);
            }
            // The sign is enough, because only values beyond the limits of T get here: "1e400" has
            // 401, "1e-400" has -399.
            bool large = magnitude10 > 0;
            T magnitude = large ? std::numeric_limits<T>::infinity() : T(0);
            return negative ? -magnitude : magnitude;
        }
        return std::nullopt;
    }
    // The culture's symbols, compared without case.
    std::string_view trimmed = TrimAsciiWhitespace(text);
    auto is = [&](const std::string& symbol) { return EqualsIgnoreCaseAscii(trimmed, symbol); };
    if (is(nfi.positiveInfinitySymbol) || is(nfi.positiveSign + nfi.positiveInfinitySymbol)) return std::numeric_limits<T>::infinity();
    if (is(nfi.negativeInfinitySymbol) || is(nfi.negativeSign + nfi.positiveInfinitySymbol)) return -std::numeric_limits<T>::infinity();
    if (is(nfi.nanSymbol) || is(nfi.positiveSign + nfi.nanSymbol) || is(nfi.negativeSign + nfi.nanSymbol)) return std::numeric_limits<T>::quiet_NaN();
    return std::nullopt;
}

// Keeps text that is no number apart from a number that does not fit, so that ParseInt64 can throw
// a different exception for each.
enum class IntegerOutcome { Ok, Bad, Overflow };

// `out` is meaningful only with Ok. An exponent is Bad whatever the styles say.
IntegerOutcome ParseInteger(std::string_view text, NumberStyles styles, const CultureInfo& culture, int64_t& out) {
    auto normalized = Normalize(text, styles, culture.NumberFormat(), true);
    if (!normalized) return IntegerOutcome::Bad;
    std::string& s = *normalized;
    if (s.find('e') != std::string::npos) return IntegerOutcome::Bad;
    size_t point = s.find('.');
    if (point != std::string::npos) {
        // A decimal point is allowed only with zeros after it.
        if (s.find_first_not_of('0', point + 1) != std::string::npos) return IntegerOutcome::Overflow;
        s.resize(point);
    }
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    if (r.ec == std::errc::result_out_of_range) return IntegerOutcome::Overflow;
    return (r.ec == std::errc() && r.ptr == s.data() + s.size()) ? IntegerOutcome::Ok : IntegerOutcome::Bad;
}

std::string BadText(std::string_view what, std::string_view text) {
    return "The input string '" + std::string(text) + "' was not in a correct format" + (what.empty() ? "" : " for " + std::string(what)) + ".";
}

}  // namespace

// 15 significant digits are the basis for custom patterns and the least threshold for the exponent
// form; the float overload uses 7.
std::string Number::ToString(double value, std::string_view format, const CultureInfo& culture) {
    return FormatFloating(value, format, culture, 15);
}

std::string Number::ToString(float value, std::string_view format, const CultureInfo& culture) {
    return FormatFloating(value, format, culture, 7);
}

std::string Number::ToString(int64_t value, std::string_view format, const CultureInfo& culture) {
    const NumberFormatInfo& nfi = culture.NumberFormat();
    StandardFormat f = ParseStandard(format);
    Decimal d = FromInteger(value);
    switch (f.letter) {
        case 'G':
        case 'R':
            // An int64_t has at most 19 digits, so the exponent form is never chosen here.
            return FormatGeneral(d, std::max(static_cast<int>(d.digits.size()), std::max(f.precision, 19)), nfi);
        case 'D': {
            std::string out = d.negative ? nfi.negativeSign : "";
            // For 'D' the precision is a minimum number of digits, not counting the sign: -42
            // under "D5" is "-00042".
            return out + IntegerPart(d, std::max(1, f.precision), "", 0);
        }
        case 'F':
        case 'N': {
            int decimals = f.precision < 0 ? nfi.numberDecimalDigits : f.precision;
            // Integers need no rounding; the decimals are all zeros.
            return FormatFixed(d, decimals, f.letter == 'N', nfi);
        }
        case 0:
            return FormatCustom(d, format, nfi);
        default:
            throw FormatException("Format specifier was invalid: " + std::string(format));
    }
}

std::optional<double> Number::TryParseDouble(std::string_view text, NumberStyles styles, const CultureInfo& culture) {
    return ParseFloating<double>(text, styles, culture);
}

std::optional<float> Number::TryParseFloat(std::string_view text, NumberStyles styles, const CultureInfo& culture) {
    return ParseFloating<float>(text, styles, culture);
}

std::optional<int64_t> Number::TryParseInt64(std::string_view text, NumberStyles styles, const CultureInfo& culture) {
    int64_t value = 0;
    if (ParseInteger(text, styles, culture, value) != IntegerOutcome::Ok) return std::nullopt;
    return value;
}

std::optional<int32_t> Number::TryParseInt32(std::string_view text, NumberStyles styles, const CultureInfo& culture) {
    auto value = TryParseInt64(text, styles, culture);
    // Reads 64 bits first and narrows afterwards, so a value beyond 32 bits is seen as out of
    // range and not wrapped.
    if (!value || *value < INT32_MIN || *value > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(*value);
}

double Number::ParseDouble(std::string_view text, NumberStyles styles, const CultureInfo& culture) {
    if (auto v = TryParseDouble(text, styles, culture)) return *v;
    throw FormatException(BadText("Double", text));
}

float Number::ParseFloat(std::string_view text, NumberStyles styles, const CultureInfo& culture) {
    if (auto v = TryParseFloat(text, styles, culture)) return *v;
    throw FormatException(BadText("Single", text));
}

int64_t Number::ParseInt64(std::string_view text, NumberStyles styles, const CultureInfo& culture) {
    int64_t value = 0;
    switch (ParseInteger(text, styles, culture, value)) {
        case IntegerOutcome::Ok: return value;
        case IntegerOutcome::Overflow: throw std::overflow_error("Value was either too large or too small for an Int64.");
        case IntegerOutcome::Bad: break;
    }
    throw FormatException(BadText("Int64", text));
}

// Overflow can come from either stage: values beyond 64 bits already throw inside ParseInt64, with
// its message, and the rest are caught here.
int32_t Number::ParseInt32(std::string_view text, NumberStyles styles, const CultureInfo& culture) {
    int64_t value = ParseInt64(text, styles, culture);
    if (value < INT32_MIN || value > INT32_MAX) throw std::overflow_error("Value was either too large or too small for an Int32.");
    return static_cast<int32_t>(value);
}

// Accepts only the two words, in any ASCII case; "1" and "0" give empty. Trailing NUL characters
// are removed after the whitespace.
std::optional<bool> Number::TryParseBool(std::string_view text) {
    std::string_view trimmed = TrimAsciiWhitespace(text);
    while (!trimmed.empty() && trimmed.back() == '\0') trimmed.remove_suffix(1);
    if (EqualsIgnoreCaseAscii(trimmed, "True")) return true;
    if (EqualsIgnoreCaseAscii(trimmed, "False")) return false;
    return std::nullopt;
}

}  // namespace platform
