/*
 * Converts between UtcTime and ISO 8601 style text, counting in 100 ns ticks, which gives seven
 * fraction digits. Parse is strict about layout and returns nullopt unless the whole text is
 * consumed.
 */
#include "sdk/foundation/Time/UtcTimeText.h"

#include <cctype>
#include <cstdio>

namespace Nuvio::Sdk::Foundation {

namespace {

using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;  // 100 ns

// Checks the length first, so callers may pass a position near or past the end. out may hold a
// partial number on failure.
bool Digits(const std::string& text, size_t pos, size_t count, int& out) {
    if (pos + count > text.size()) return false;
    out = 0;
    for (size_t i = 0; i < count; ++i) {
        char c = text[pos + i];
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        out = out * 10 + (c - '0');
    }
    return true;
}

}  // namespace

std::string UtcTimeText::Format(UtcTime _time) {
    using namespace std::chrono;
    auto ticks = time_point_cast<Ticks>(_time);
    // floor, unlike a cast, rounds down before 1970 too, which keeps the time of day non-negative:
    // one tick before the epoch gives 1969-12-31T23:59:59.9999999Z.
    auto day = floor<days>(ticks);
    year_month_day ymd{day};
    auto sinceMidnight = ticks - day;
    auto h = duration_cast<hours>(sinceMidnight);
    auto m = duration_cast<minutes>(sinceMidnight - h);
    auto s = duration_cast<seconds>(sinceMidnight - h - m);
    auto fraction = (sinceMidnight - h - m - s).count();
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02d.%07lldZ", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), static_cast<int>(h.count()),
                  static_cast<int>(m.count()), static_cast<int>(s.count()), static_cast<long long>(fraction));
    return buffer;
}

std::optional<UtcTime> UtcTimeText::Parse(const std::string& _text) {
    using namespace std::chrono;
    const std::string& t = _text;
    int y, mo, d, h, mi, s;
    // The size test precedes the direct index reads, which reach up to t[16].
    if (!Digits(t, 0, 4, y) || t.size() < 19 || t[4] != '-' || !Digits(t, 5, 2, mo) || t[7] != '-' ||
        !Digits(t, 8, 2, d) || (t[10] != 'T' && t[10] != ' ') || !Digits(t, 11, 2, h) || t[13] != ':' ||
        !Digits(t, 14, 2, mi) || t[16] != ':' || !Digits(t, 17, 2, s))
        return std::nullopt;
    year_month_day ymd{year(y), month(static_cast<unsigned>(mo)), day(static_cast<unsigned>(d))};
    // ok() rejects dates such as 30 February; a leap second written as 60 is rejected as well.
    if (!ymd.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
    size_t pos = 19;
    int64_t fraction = 0;
    if (pos < t.size() && t[pos] == '.') {
        ++pos;
        size_t digits = 0;
        while (pos < t.size() && std::isdigit(static_cast<unsigned char>(t[pos]))) {
            // Digits past the seventh are read but dropped, so the fraction is cut, not rounded.
            if (digits < 7) fraction = fraction * 10 + (t[pos] - '0');
            ++digits;
            ++pos;
        }
        if (digits == 0) return std::nullopt;
        // Scales short fractions to ticks: ".25" gives 25, then five more zeros make 2500000.
        for (size_t i = digits; i < 7; ++i) fraction *= 10;
    }
    // Stays zero for 'Z' and for text without a zone, which is therefore read as UTC.
    minutes offset{0};
    if (pos < t.size() && t[pos] == 'Z') {
        ++pos;
    } else if (pos < t.size() && (t[pos] == '+' || t[pos] == '-')) {
        int oh, om;
        if (!Digits(t, pos + 1, 2, oh) || pos + 3 >= t.size() || t[pos + 3] != ':' || !Digits(t, pos + 4, 2, om))
            return std::nullopt;
        // The offset is subtracted below, so 12:00:00+02:00 becomes 10:00:00 UTC.
        offset = hours(oh) + minutes(om);
        if (t[pos] == '-') offset = -offset;
        pos += 6;
    }
    if (pos != t.size()) return std::nullopt;
    auto utc = time_point_cast<Ticks>(sys_days(ymd)) + Ticks(hours(h) + minutes(mi) + seconds(s) - offset) + Ticks(fraction);
    // The clock's range ends within a few centuries of 1970.
    if (utc < ceil<Ticks>(UtcTime::min()) || utc > floor<Ticks>(UtcTime::max())) return std::nullopt;
    // The range check has to come first, since converting to a finer clock unit multiplies the
    // count and could overflow.
    return time_point_cast<UtcTime::duration>(utc);
}

}  // namespace Nuvio::Sdk::Foundation
