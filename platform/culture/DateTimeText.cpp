// Text forms of DateTime: formatting with standard and custom patterns, and parsing.
#include <cstdio>
#include <string>

#include "platform/culture/DateTime.h"
#include "platform/culture/LocalTimeZone.h"
#include "platform/culture/Number.h"
#include "platform/text/TextUtil.h"

namespace platform {

namespace {

// Pads the magnitude and puts the sign in front, so the sign does not count toward `width`:
// Pad(-5, 2) is "-05". The width is only a minimum; Pad(2024, 3) keeps all four digits.
std::string Pad(int64_t value, int width) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    while (static_cast<int>(digits.size()) < width) digits.insert(digits.begin(), '0');
    return value < 0 ? "-" + digits : digits;
}

// Width 1 gives bare hours, 2 gives two-digit hours, and anything else gives hours and minutes. An
// offset of -330 minutes is written "-5", "-05" or "-05:30".
std::string OffsetText(TimeSpan offset, int width) {
    int64_t minutes = offset.Ticks() / TimeSpan::TicksPerMinute;
    // The sign is taken before the division by 60, because -30 minutes has an hour part of 0 and
    // would lose it.
    std::string sign = minutes < 0 ? "-" : "+";
    if (minutes < 0) minutes = -minutes;
    if (width == 1) return sign + std::to_string(minutes / 60);
    if (width == 2) return sign + Pad(minutes / 60, 2);
    return sign + Pad(minutes / 60, 2) + ":" + Pad(minutes % 60, 2);
}

// Every kind but Utc is looked up as a local wall-clock time, so an Unspecified date formats "zzz"
// with the local offset.
TimeSpan OffsetFor(const DateTime& date) {
    if (date.Kind() == DateTimeKind::Utc) return TimeSpan::Zero();
    return LocalTimeZone::OffsetAtLocal(date.Ticks());
}

// Turns a one-character format into its pattern and passes any longer text through as a custom
// pattern. `invariant` tells ToString to take the separators and designators from the invariant
// culture instead of the caller's.
std::string ExpandStandard(std::string_view format, const DateTimeFormatInfo& dtf, bool& invariant) {
    invariant = false;
    if (format.empty()) return dtf.shortDatePattern + " " + dtf.longTimePattern;
    // A custom pattern of one letter therefore has to be written with a '%', as in "%H";
    // FormatPattern drops the '%'.
    if (format.size() != 1) return std::string(format);
    switch (format[0]) {
        case 'd': return dtf.shortDatePattern;
        case 't': return dtf.shortTimePattern;
        case 'T': return dtf.longTimePattern;
        case 'g': return dtf.shortDatePattern + " " + dtf.shortTimePattern;
        case 'G': return dtf.shortDatePattern + " " + dtf.longTimePattern;
        // The separators are quoted so that FormatPattern copies them as they stand instead of
        // replacing ':' with a culture's separator.
        case 's': invariant = true; return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
        // The Z is a quoted literal: it is written for every kind, and the time is not converted.
        case 'u': invariant = true; return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
        case 'o':
        // Seven fraction digits keep every tick, and K records the kind: nothing for Unspecified,
        // Z for Utc, an offset for Local.
        case 'O': invariant = true; return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
        default: throw FormatException("Input string was not in a correct format: unsupported date format '" + std::string(format) + "'.");
    }
}

// Needs i < pattern.size(); the result is at least 1, which keeps the loop in FormatPattern
// moving.
size_t RunLength(std::string_view pattern, size_t i) {
    size_t n = 1;
    while (i + n < pattern.size() && pattern[i + n] == pattern[i]) ++n;
    return n;
}

// Walks the pattern one run of equal characters at a time. Each case must leave in `n` the number
// of pattern characters it used up, since the loop advances by it; cases that handle a single
// character set it back to 1, so "//" writes the separator twice.
std::string FormatPattern(const DateTime& date, std::string_view pattern, const DateTimeFormatInfo& dtf) {
    std::string out;
    for (size_t i = 0; i < pattern.size();) {
        char c = pattern[i];
        size_t n = RunLength(pattern, i);
        switch (c) {
            case 'd':
                if (n > 2) throw FormatException("Day names are not supported in date patterns.");
                out += Pad(date.Day(), static_cast<int>(n));
                break;
            case 'M':
                if (n > 2) throw FormatException("Month names are not supported in date patterns.");
                out += Pad(date.Month(), static_cast<int>(n));
                break;
            case 'y':
                // One or two letters write the year within its century: 2005 is "5" for "y" and
                // "05" for "yy". Longer runs write the full year, padded to the run's length.
                if (n <= 2) {
                    out += Pad(date.Year() % 100, static_cast<int>(n));
                } else {
                    out += Pad(date.Year(), static_cast<int>(n));
                }
                break;
            case 'h': {
                // On the 12-hour clock both 0 and 12 are shown as 12, and 13 becomes 1.
                int hour = date.Hour() % 12;
                out += Pad(hour == 0 ? 12 : hour, n >= 2 ? 2 : 1);
                break;
            }
            case 'H': out += Pad(date.Hour(), n >= 2 ? 2 : 1); break;
            case 'm': out += Pad(date.Minute(), n >= 2 ? 2 : 1); break;
            case 's': out += Pad(date.Second(), n >= 2 ? 2 : 1); break;
            case 'f':
            case 'F': {
                if (n > 7) throw FormatException("Too many fraction digits in a date pattern.");
                // The ticks within the second are padded to seven digits and then cut, so the
                // fraction is truncated, not rounded. 500,000 ticks become "0500000", and "ff"
                // writes "05".
                std::string fraction = Pad(date.Ticks() % TimeSpan::TicksPerSecond, 7).substr(0, n);
                if (c == 'F') {
                    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
                    // With no digits left, the point already written goes too: "ss.FFF" on a whole
                    // second ends after the seconds.
                    if (fraction.empty() && !out.empty() && out.back() == '.') out.pop_back();
                }
                out += fraction;
                break;
            }
            case 't': {
                const std::string& designator = date.Hour() < 12 ? dtf.amDesignator : dtf.pmDesignator;
                // A single "t" writes the first character of the designator; an empty designator
                // writes nothing.
                out += n == 1 ? designator.substr(0, designator.empty() ? 0 : 1) : designator;
                break;
            }
            case 'K':
                if (date.Kind() == DateTimeKind::Utc) out += 'Z';
                if (date.Kind() == DateTimeKind::Local) out += OffsetText(OffsetFor(date), 3);
                n = 1;
                break;
            // Runs longer than three z are treated like "zzz".
            case 'z': out += OffsetText(OffsetFor(date), static_cast<int>(std::min<size_t>(n, 3))); break;
            case ':': out += dtf.timeSeparator; n = 1; break;
            case '/': out += dtf.dateSeparator; n = 1; break;
            case '\'':
            case '"': {
                // Only the same quote character closes the literal, so the other kind can stand
                // inside it. `n` then covers both quotes and the text between them.
                size_t close = pattern.find(c, i + 1);
                if (close == std::string_view::npos) throw FormatException("Unterminated quote in a date pattern.");
                out += pattern.substr(i + 1, close - i - 1);
                n = close - i + 1;
                break;
            }
            case '\\':
                // The next character is copied whatever it means in a pattern. A backslash at the
                // very end writes nothing, and n = 2 still ends the loop.
                if (i + 1 < pattern.size()) out += pattern[i + 1];
                n = 2;
                break;
            case '%': n = 1; break;
            default:
                out += c;
                n = 1;
                break;
        }
        i += n;
    }
    return out;
}

// ---- parsing ----

struct Cursor {
    // A view, so the parsed text must outlive the cursor. Take and TakeIgnoreCase move `i` only
    // when they match, which lets callers chain alternatives with ||.
    std::string_view text;
    size_t i = 0;
    bool AtEnd() const { return i >= text.size(); }
    // Returning '\0' at the end lets callers compare the character without a bounds check of their
    // own.
    char Peek() const { return AtEnd() ? '\0' : text[i]; }
    void SkipWhite() {
        while (!AtEnd() && (text[i] == ' ' || text[i] == '\t')) ++i;
    }
    // Reads 1..maxDigits digits; -1 when none.
    int64_t Digits(size_t maxDigits, size_t* count = nullptr) {
        // Reading stops at maxDigits even if more digits follow; the caller notices them when its
        // next separator fails to match. The callers here ask for at most 7 digits, far from
        // overflowing the value.
        size_t start = i;
        int64_t value = 0;
        while (!AtEnd() && text[i] >= '0' && text[i] <= '9' && i - start < maxDigits) value = value * 10 + (text[i++] - '0');
        if (count) *count = i - start;
        return i == start ? -1 : value;
    }
    bool Take(std::string_view s) {
        // An empty string counts as no match, so a culture without a separator or designator falls
        // through to the fixed alternatives.
        if (s.empty() || text.substr(i, s.size()) != s) return false;
        i += s.size();
        return true;
    }
    bool TakeIgnoreCase(std::string_view s) {
        if (s.empty() || !StartsWithIgnoreCaseAscii(text.substr(i), s)) return false;
        i += s.size();
        return true;
    }
};

// Raw readings shared by both parsers. TryParse checks the date fields before building a date from
// them.
struct Parsed {
    int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    int64_t fractionTicks = 0;
    // False for a time alone, which TryParse places on today's date.
    bool hasDate = false;
    bool hasZone = false;
    bool zoneIsUtc = false;
    // Local time minus UTC, so TryParse subtracts it to reach UTC. It stays 0 for a "Z".
    int64_t offsetTicks = 0;
};

// Reads a fraction of a second into ticks, with the cursor just after the point. At least one
// digit is required.
bool ReadFraction(Cursor& c, int64_t& ticks) {
    size_t count = 0;
    size_t start = c.i;
    int64_t value = c.Digits(7, &count);
    if (value < 0) return false;
    // Missing digits are filled with zeros to reach the tick scale: "25" becomes 2,500,000 ticks,
    // a quarter of a second.
    while (count < 7) {
        value *= 10;
        ++count;
    }
    ticks = value;
    while (!c.AtEnd() && c.Peek() >= '0' && c.Peek() <= '9') ++c.i;  // finer digits are dropped
    return c.i > start;
}

// The zone is optional: with none present this returns true and leaves hasZone false. Only a
// malformed or out-of-range offset fails, and the cursor is not put back then, so callers must
// give up.
bool ReadZone(Cursor& c, Parsed& p) {
    if (c.Take("Z") || c.Take("z")) {
        p.hasZone = p.zoneIsUtc = true;
        return true;
    }
    if (c.Peek() == '+' || c.Peek() == '-') {
        bool negative = c.Peek() == '-';
        ++c.i;
        size_t n = 0;
        int64_t hours = c.Digits(2, &n);
        if (n != 2) return false;
        c.Take(":");
        int64_t minutes = c.Digits(2, &n);
        if (n != 2 || hours > 14 || minutes > 59) return false;
        p.hasZone = true;
        // "+05:30" gives 198,000,000,000 ticks; the sign covers both hours and minutes.
        p.offsetTicks = (negative ? -1 : 1) * (hours * TimeSpan::TicksPerHour + minutes * TimeSpan::TicksPerMinute);
        return true;
    }
    return true;
}

// Accepts only fixed-width fields, year first, so "2024-1-5" fails here and is left to
// ParseCultural. `p` may be partly filled on failure.
bool ParseIso(std::string_view text, Parsed& p) {
    Cursor c{text};
    size_t n = 0;
    int64_t year = c.Digits(4, &n);
    if (n != 4 || !c.Take("-")) return false;
    int64_t month = c.Digits(2, &n);
    if (n != 2 || !c.Take("-")) return false;
    int64_t day = c.Digits(2, &n);
    if (n != 2) return false;
    p.year = static_cast<int32_t>(year);
    p.month = static_cast<int32_t>(month);
    p.day = static_cast<int32_t>(day);
    p.hasDate = true;
    if (c.AtEnd()) return true;
    // Either 'T' or a space may precede the time, which covers the output of both "s" and "u".
    if (!c.Take("T") && !c.Take(" ")) return false;
    p.hour = static_cast<int32_t>(c.Digits(2, &n));
    if (n != 2 || !c.Take(":")) return false;
    p.minute = static_cast<int32_t>(c.Digits(2, &n));
    if (n != 2) return false;
    if (c.Take(":")) {
        p.second = static_cast<int32_t>(c.Digits(2, &n));
        if (n != 2) return false;
        if (c.Take(".") && !ReadFraction(c, p.fractionTicks)) return false;
    }
    if (!ReadZone(c, p)) return false;
    return c.AtEnd();
}

// Prefers the culture's own separator, then the common ones. `used` lets the caller insist on the
// same separator twice, so "1/2-2024" is refused.
bool TakeDateSeparator(Cursor& c, const DateTimeFormatInfo& dtf, char& used) {
    if (c.Take(dtf.dateSeparator)) {
        used = dtf.dateSeparator.empty() ? '\0' : dtf.dateSeparator[0];
        return true;
    }
    for (char s : {'/', '-', '.'}) {
        if (c.Peek() == s) {
            ++c.i;
            used = s;
            return true;
        }
    }
    return false;
}

// Hours and minutes are required, seconds and fraction optional. Values go into `p` only after the
// range check, apart from the fraction, which is stored as it is read.
bool ReadTime(Cursor& c, const DateTimeFormatInfo& dtf, Parsed& p) {
    size_t n = 0;
    int64_t hour = c.Digits(2, &n);
    if (hour < 0) return false;
    if (!c.Take(dtf.timeSeparator) && !c.Take(":")) return false;
    int64_t minute = c.Digits(2, &n);
    if (minute < 0) return false;
    int64_t second = 0;
    if (c.Take(dtf.timeSeparator) || c.Take(":")) {
        second = c.Digits(2, &n);
        if (second < 0) return false;
        if ((c.Take(".") || c.Take(",")) && !ReadFraction(c, p.fractionTicks)) return false;
    }
    size_t beforeDesignator = c.i;
    c.SkipWhite();
    int designator = 0;  // 1 am, 2 pm
    if (c.TakeIgnoreCase(dtf.amDesignator) || c.TakeIgnoreCase("AM")) {
        designator = 1;
    } else if (c.TakeIgnoreCase(dtf.pmDesignator) || c.TakeIgnoreCase("PM")) {
        designator = 2;
    } else {
        c.i = beforeDesignator;
    }
    if (designator != 0) {
        // With a designator the hour must fit a 12-hour clock: "13:00 PM" and "0:30 PM" are
        // refused, while "0:30 AM" passes.
        if (hour > 12 || (hour == 0 && designator == 2)) return false;
        // 12 AM becomes 0, 12 PM stays 12 and 3 PM becomes 15.
        if (designator == 1 && hour == 12) hour = 0;
        if (designator == 2 && hour < 12) hour += 12;
    }
    if (hour > 23 || minute > 59 || second > 59) return false;
    p.hour = static_cast<int32_t>(hour);
    p.minute = static_cast<int32_t>(minute);
    p.second = static_cast<int32_t>(second);
    return true;
}

// Reads the first number, then lets the character after it decide: a date separator means a date
// with an optional time, anything else sends the cursor back to read a time alone.
bool ParseCultural(std::string_view text, const DateTimeFormatInfo& dtf, Parsed& p) {
    Cursor c{text};
    size_t start = c.i;
    size_t n1 = 0;
    int64_t a = c.Digits(4, &n1);
    if (a < 0) return false;
    char sep1 = 0, sep2 = 0;
    if (TakeDateSeparator(c, dtf, sep1)) {
        size_t n2 = 0, n3 = 0;
        int64_t b = c.Digits(4, &n2);
        if (b < 0 || !TakeDateSeparator(c, dtf, sep2) || sep1 != sep2) return false;
        int64_t d = c.Digits(4, &n3);
        if (d < 0) return false;
        c.Take(".");  // "31.12.2024."
        int64_t year, month, day;
        const std::string& pattern = dtf.shortDatePattern;
        // The first y, M and d in the short date pattern give the field order: "dd.MM.yyyy" has d
        // at 0, M at 3 and y at 6, so the day comes first.
        size_t yAt = pattern.find('y'), mAt = pattern.find('M'), dAt = pattern.find('d');
        // Three or four digits in front can only be a year, so "2024/3/5" reads year first in
        // every culture.
        if (n1 >= 3 || (yAt < mAt && yAt < dAt)) {
            year = a;
            month = b;
            day = d;
        } else if (mAt < dAt) {
            month = a;
            day = b;
            year = d;
        } else {
            day = a;
            month = b;
            year = d;
        }
        size_t yearDigits = n1 >= 3 ? n1 : n3;
        if (yearDigits <= 2) {
            // Places a short year in the hundred years ending at twoDigitYearMax. If that is 2049,
            // 49 becomes 2049, while 50 first becomes 2050 and then 1950.
            int64_t century = (dtf.twoDigitYearMax / 100) * 100;
            year += century;
            if (year > dtf.twoDigitYearMax) year -= 100;
        }
        p.year = static_cast<int32_t>(year);
        p.month = static_cast<int32_t>(month);
        p.day = static_cast<int32_t>(day);
        p.hasDate = true;
        c.SkipWhite();
        if (c.AtEnd()) return true;
        if (!ReadTime(c, dtf, p)) return false;
    } else {
        c.i = start;  // a time alone
        if (!ReadTime(c, dtf, p)) return false;
    }
    c.SkipWhite();
    if (!ReadZone(c, p)) return false;
    c.SkipWhite();
    return c.AtEnd();
}

}  // namespace

std::string DateTime::ToString(std::string_view format, const CultureInfo& culture) const {
    bool invariant = false;
    std::string pattern = ExpandStandard(format, culture.DateTimeFormat(), invariant);
    const DateTimeFormatInfo& dtf = invariant ? CultureInfo::InvariantCulture().DateTimeFormat() : culture.DateTimeFormat();
    return FormatPattern(*this, pattern, dtf);
}

std::optional<DateTime> DateTime::TryParse(std::string_view text, const CultureInfo& culture, DateTimeStyles styles) {
    std::string_view trimmed = TrimAsciiWhitespace(text);
    if (trimmed.empty()) return std::nullopt;
    Parsed p;
    if (!ParseIso(trimmed, p)) {
        // ParseIso may have stored a date before failing, as with "2024-05-01 9:30", whose hour
        // has one digit; the second parser must start clean.
        p = Parsed();
        if (!ParseCultural(trimmed, culture.DateTimeFormat(), p)) return std::nullopt;
    }
    int64_t dateTicks;
    if (p.hasDate) {
        // Ranges are tested here because the DateTime constructor throws, while this method
        // reports bad text as empty. DaysInMonth comes last, so it sees only a valid year and
        // month.
        if (p.year < 1 || p.year > 9999 || p.month < 1 || p.month > 12 || p.day < 1 || p.day > DaysInMonth(p.year, p.month)) {
            return std::nullopt;
        }
        dateTicks = DateTime(p.year, p.month, p.day).Ticks();
    } else {
        dateTicks = Today().Ticks();
    }
    int64_t ticks = dateTicks + p.hour * TimeSpan::TicksPerHour + p.minute * TimeSpan::TicksPerMinute +
                    p.second * TimeSpan::TicksPerSecond + p.fractionTicks;
    if (ticks < 0 || ticks > MaxTicks) return std::nullopt;

    auto has = [styles](DateTimeStyles flag) { return (static_cast<uint32_t>(styles) & static_cast<uint32_t>(flag)) != 0; };
    DateTime result(ticks);
    bool isUtc = false;
    if (p.hasZone) {
        int64_t utc = ticks - p.offsetTicks;
        // Removing the offset can leave the calendar: midnight on 0001-01-01 at +01:00 would fall
        // an hour before its start.
        if (utc < 0 || utc > MaxTicks) return std::nullopt;
        result = DateTime(utc, DateTimeKind::Utc);
        isUtc = true;
        // Under RoundtripKind a numeric offset comes back as Local and "Z" stays Utc, matching
        // what K writes. Both return before AdjustToUniversal is looked at.
        if (has(DateTimeStyles::RoundtripKind) && !p.zoneIsUtc) return result.ToLocalTime();
        if (has(DateTimeStyles::RoundtripKind)) return result;
    } else if (has(DateTimeStyles::AssumeUniversal)) {
        // The Assume styles matter only for text without a zone, and they set the kind without
        // moving the time. AssumeUniversal wins if both are given.
        result = DateTime(ticks, DateTimeKind::Utc);
        isUtc = true;
    } else if (has(DateTimeStyles::AssumeLocal)) {
        result = DateTime(ticks, DateTimeKind::Local);
    }
    if (has(DateTimeStyles::AdjustToUniversal)) return result.ToUniversalTime();
    // A time known as UTC is handed back as local by default: "12:00+02:00" is 10:00 UTC, then
    // shifted to the local zone.
    if (isUtc) return result.ToLocalTime();
    return result;
}

DateTime DateTime::Parse(std::string_view text, const CultureInfo& culture, DateTimeStyles styles) {
    if (auto value = TryParse(text, culture, styles)) return *value;
    throw FormatException("String '" + std::string(text) + "' was not recognized as a valid DateTime.");
}

}  // namespace platform
