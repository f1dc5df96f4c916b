/*
 * Represents a moment as a count of 100-nanosecond ticks from 1 January of year 1, and converts
 * between that count and calendar parts. Building from parts goes through DateToTicks, and reading
 * them back goes through PartsOf. Arithmetic ends in a range check that throws, while conversions
 * between local and universal time clamp to the range instead. The current time comes from a
 * replaceable clock shared by the process and guarded by a mutex.
 */
#include "platform/culture/DateTime.h"

#include <chrono>
#include <cmath>
#include <mutex>
#include <stdexcept>

#include "platform/culture/LocalTimeZone.h"

namespace platform {

namespace {

// Entry m holds the days before month m + 1, so a month's length is the difference of two
// neighbours; the last entry is the year's length.
const int32_t c_daysToMonth365[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
const int32_t c_daysToMonth366[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

std::mutex g_clockMutex;
// Empty means the system clock is used. Access it only under g_clockMutex.
std::function<int64_t()> g_clock;

int64_t SystemUtcTicks() {
    auto since = std::chrono::system_clock::now().time_since_epoch();
    return DateTime::UnixEpochTicks + std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>>(since).count();
}

void CheckTicks(int64_t ticks) {
    if (ticks < 0 || ticks > DateTime::MaxTicks) {
        throw std::out_of_range("The added or subtracted value results in an un-representable DateTime.");
    }
}

struct DateParts {
    int32_t year, month, day, dayOfYear;
};

// Peels off cycles of 400, 100, 4 and 1 years, whose lengths in days are 146097, 36524, 1461 and
// 365, then finds the month in the table.
DateParts PartsOf(int64_t ticks) {
    int64_t n = ticks / TimeSpan::TicksPerDay;
    int64_t y400 = n / 146097;
    n -= y400 * 146097;
    int64_t y100 = n / 36524;
    // The last day of a 400-year cycle would otherwise open a fifth century. Day 146096 (31
    // December 400) divides to 4 and is pulled back to 3; y1 below needs the same correction on
    // the last day of a leap year.
    if (y100 == 4) y100 = 3;
    n -= y100 * 36524;
    int64_t y4 = n / 1461;
    n -= y4 * 1461;
    int64_t y1 = n / 365;
    if (y1 == 4) y1 = 3;
    DateParts parts{};
    parts.year = static_cast<int32_t>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
    n -= y1 * 365;
    parts.dayOfYear = static_cast<int32_t>(n + 1);
    // The fourth year of a group is leap, except in the last group of a century, unless that
    // century closes the 400-year cycle.
    bool leap = y1 == 3 && (y4 != 24 || y100 == 3);
    const int32_t* days = leap ? c_daysToMonth366 : c_daysToMonth365;
    // No month exceeds 31 days, so dividing by 32 never overshoots and the loop only steps
    // forward. For day 59 of a common year the guess is 2, and the loop moves it to 3: 1 March.
    int32_t m = static_cast<int32_t>(n >> 5) + 1;
    while (n >= days[m]) ++m;
    parts.month = m;
    parts.day = static_cast<int32_t>(n - days[m - 1] + 1);
    return parts;
}

int64_t DateToTicks(int32_t year, int32_t month, int32_t day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) {
        throw std::out_of_range("Year, Month, and Day parameters describe an un-representable DateTime.");
    }
    const int32_t* days = DateTime::IsLeapYear(year) ? c_daysToMonth366 : c_daysToMonth365;
    if (day < 1 || day > days[month] - days[month - 1]) {
        throw std::out_of_range("Year, Month, and Day parameters describe an un-representable DateTime.");
    }
    int64_t y = year - 1;
    // Whole days before the date, with leap days counted over the completed years only. For 1
    // March 2000: 729635 + 499 - 19 + 4 + 60 = 730179.
    int64_t n = y * 365 + y / 4 - y / 100 + y / 400 + days[month - 1] + day - 1;
    return n * TimeSpan::TicksPerDay;
}

DateTime AddUnits(const DateTime& date, double value, int64_t ticksPerUnit) {
    // NaN needs its own test because it compares false with everything; infinities fail the
    // magnitude test. Passing it also keeps the casts below within int64_t.
    if (std::isnan(value) || std::fabs(value) * static_cast<double>(ticksPerUnit) > static_cast<double>(DateTime::MaxTicks)) {
        throw std::out_of_range("Value to add was out of range.");
    }
    // The whole units are multiplied as integers to stay exact, and only the fraction goes through
    // floating point, cut toward zero. Adding 1.5 days gives 864000000000 + 432000000000 ticks.
    double integral = std::trunc(value);
    int64_t ticks = static_cast<int64_t>(integral) * ticksPerUnit;
    ticks += static_cast<int64_t>((value - integral) * static_cast<double>(ticksPerUnit));
    return date.AddTicks(ticks);
}

}  // namespace

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : m_ticks(ticks), m_kind(kind) {
    if (ticks < 0 || ticks > MaxTicks) throw std::out_of_range("Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks.");
}

DateTime::DateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                   int32_t millisecond, DateTimeKind kind)
    : m_kind(kind) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 || millisecond > 999) {
        throw std::out_of_range("Hour, Minute, and Second parameters describe an un-representable DateTime.");
    }
    m_ticks = DateToTicks(year, month, day) + hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
              second * TimeSpan::TicksPerSecond + millisecond * TimeSpan::TicksPerMillisecond;
}

DateTime DateTime::UtcNow() {
    std::function<int64_t()> clock;
    {
        // The clock is copied under the lock but called after its release, so a clock that itself
        // calls SetClock does not deadlock.
        std::lock_guard lock(g_clockMutex);
        clock = g_clock;
    }
    return DateTime(clock ? clock() : SystemUtcTicks(), DateTimeKind::Utc);
}

DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }
DateTime DateTime::Today() { return Now().Date(); }

void DateTime::SetClock(std::function<int64_t()> utcTicks) {
    std::lock_guard lock(g_clockMutex);
    g_clock = std::move(utcTicks);
}

bool DateTime::IsLeapYear(int32_t year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int32_t DateTime::DaysInMonth(int32_t year, int32_t month) {
    if (month < 1 || month > 12) throw std::out_of_range("Month must be between one and twelve.");
    const int32_t* days = IsLeapYear(year) ? c_daysToMonth366 : c_daysToMonth365;
    return days[month] - days[month - 1];
}

int32_t DateTime::Year() const { return PartsOf(m_ticks).year; }
int32_t DateTime::Month() const { return PartsOf(m_ticks).month; }
int32_t DateTime::Day() const { return PartsOf(m_ticks).day; }
int32_t DateTime::DayOfYear() const { return PartsOf(m_ticks).dayOfYear; }

DateTime DateTime::AddTicks(int64_t ticks) const {
    int64_t result;
    // On overflow the result is unusable, so an out-of-range value is passed to raise the usual
    // exception.
    if (__builtin_add_overflow(m_ticks, ticks, &result)) CheckTicks(-1);
    CheckTicks(result);
    return DateTime(result, m_kind);
}

DateTime DateTime::AddDays(double value) const { return AddUnits(*this, value, TimeSpan::TicksPerDay); }
DateTime DateTime::AddHours(double value) const { return AddUnits(*this, value, TimeSpan::TicksPerHour); }
DateTime DateTime::AddMinutes(double value) const { return AddUnits(*this, value, TimeSpan::TicksPerMinute); }
DateTime DateTime::AddSeconds(double value) const { return AddUnits(*this, value, TimeSpan::TicksPerSecond); }
DateTime DateTime::AddMilliseconds(double value) const { return AddUnits(*this, value, TimeSpan::TicksPerMillisecond); }

DateTime DateTime::AddMonths(int32_t months) const {
    if (months < -120000 || months > 120000) throw std::out_of_range("Months value must be between +/-120000.");
    DateParts parts = PartsOf(m_ticks);
    // Counts months from year 0 so that division gives the year and the remainder the month. 31
    // January 2024 plus one month is 24289, which gives 2024 and month 2.
    int32_t total = parts.year * 12 + (parts.month - 1) + months;
    int32_t year = total / 12, month = total % 12 + 1;
    // Must precede the use of month, which can be zero or less when the total is negative.
    if (year < 1 || year > 9999) throw std::out_of_range("The added or subtracted value results in an un-representable DateTime.");
    // A day missing from the target month becomes its last day, so 31 January 2024 plus one month
    // is 29 February. The time of day is carried over below.
    int32_t day = std::min(parts.day, DaysInMonth(year, month));
    return DateTime(DateToTicks(year, month, day) + m_ticks % TimeSpan::TicksPerDay, m_kind);
}

// Any kind other than Utc is read as local time.
DateTime DateTime::ToUniversalTime() const {
    if (m_kind == DateTimeKind::Utc) return *this;
    int64_t utc = m_ticks - LocalTimeZone::OffsetAtLocal(m_ticks).Ticks();
    // Near either end of the range the offset can push the result outside it; the nearest limit is
    // returned rather than throwing.
    if (utc < 0) utc = 0;
    if (utc > MaxTicks) utc = MaxTicks;
    return DateTime(utc, DateTimeKind::Utc);
}

// Mirrors ToUniversalTime: any kind other than Local is read as UTC, so the offset is looked up by
// the UTC ticks.
DateTime DateTime::ToLocalTime() const {
    if (m_kind == DateTimeKind::Local) return *this;
    int64_t local = m_ticks + LocalTimeZone::OffsetAtUtc(m_ticks).Ticks();
    if (local < 0) local = 0;
    if (local > MaxTicks) local = MaxTicks;
    return DateTime(local, DateTimeKind::Local);
}

}  // namespace platform
