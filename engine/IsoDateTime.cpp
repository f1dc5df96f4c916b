/*
 * Parses and prints UTC date-times by walking the text with one shared cursor. The digit and
 * separator helpers move that cursor only on success, and the parser chains them so the first
 * mismatch ends with no value. Ranges are checked after the whole text is consumed, so trailing
 * characters also fail.
 */
#include "engine/IsoDateTime.h"

#include <cstdio>

namespace engine {
namespace {

// Needs exactly `count` digits, so "5" fails where "05" is wanted. On failure both `pos` and `out`
// keep their old values.
bool ReadDigits(std::string_view text, size_t& pos, size_t count, int& out) {
    if (pos + count > text.size()) return false;
    int value = 0;
    for (size_t i = 0; i < count; ++i) {
        char c = text[pos + i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    pos += count;
    out = value;
    return true;
}

bool Expect(std::string_view text, size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

std::optional<std::chrono::sys_seconds> ParseIsoDateTime(std::string_view text) {
    using namespace std::chrono;
    size_t pos = 0;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (!ReadDigits(text, pos, 4, y) || !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, mo) ||
        !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, d))
        return std::nullopt;
    if (pos < text.size() && (text[pos] == 'T' || text[pos] == ' ')) {
        ++pos;
        if (!ReadDigits(text, pos, 2, h) || !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, mi))
            return std::nullopt;
        // The comma steps over the colon before reading, so a colon without two digits after it
        // fails.
        if (pos < text.size() && text[pos] == ':' && !(++pos, ReadDigits(text, pos, 2, s))) return std::nullopt;
        if (pos < text.size() && text[pos] == '.') {
            ++pos;
            size_t start = pos;
            while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos;
            if (pos == start) return std::nullopt;
        }
    }
    int offsetMinutes = 0;
    if (pos < text.size()) {
        char c = text[pos];
        if (c == 'Z') {
            ++pos;
        } else if (c == '+' || c == '-') {
            ++pos;
            int oh = 0, om = 0;
            if (!ReadDigits(text, pos, 2, oh)) return std::nullopt;
            if (pos < text.size() && text[pos] == ':') ++pos;
            if (!ReadDigits(text, pos, 2, om)) return std::nullopt;
            if (oh > 23 || om > 59) return std::nullopt;
            // The offset is local time minus UTC, hence subtracted at the end: 10:20 at "+02:00"
            // gives 120 and becomes 08:20Z, while "-0130" gives -90 and becomes 11:50Z.
            offsetMinutes = (c == '+' ? 1 : -1) * (oh * 60 + om);
        }
    }
    if (pos != text.size()) return std::nullopt;
    year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // Second 60 is let through for leap seconds; the sum carries it over, so 23:59:60 becomes
    // 00:00:00 of the next day.
    if (!date.ok() || h > 23 || mi > 59 || s > 60) return std::nullopt;
    return sys_days{date} + hours{h} + minutes{mi} + seconds{s} - minutes{offsetMinutes};
}

std::string FormatIsoDateTime(std::chrono::sys_seconds value) {
    using namespace std::chrono;
    // Rounds down rather than toward zero, so times before 1970 keep a non-negative time of day:
    // -1 second is day -1 at 23:59:59.
    auto days = floor<std::chrono::days>(value);
    year_month_day date{days};
    hh_mm_ss<seconds> time{value - days};
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return buffer;
}

}  // namespace engine
