#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/culture/CultureInfo.h"
#include "platform/culture/TimeSpan.h"

namespace platform {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

enum class DateTimeStyles : uint32_t {
    None = 0,
    AdjustToUniversal = 16,
    AssumeLocal = 32,
    AssumeUniversal = 64,
    RoundtripKind = 128,
};
constexpr DateTimeStyles operator|(DateTimeStyles a, DateTimeStyles b) {
    return static_cast<DateTimeStyles>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}

enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// A date and time of the proleptic Gregorian calendar in 100-ns ticks since 0001-01-01
// 00:00, with a kind, as .NET's DateTime: comparisons and differences look at the ticks only.
class DateTime {
public:
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

    constexpr DateTime() = default;
    // std::out_of_range outside 0001-01-01 .. 9999-12-31 23:59:59.9999999.
    explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int32_t year, int32_t month, int32_t day, int32_t hour = 0, int32_t minute = 0, int32_t second = 0,
             int32_t millisecond = 0, DateTimeKind kind = DateTimeKind::Unspecified);

    static constexpr DateTime MinValue() { return DateTime(); }
    static DateTime MaxValue() { return DateTime(MaxTicks); }
    static DateTime UnixEpoch() { return DateTime(UnixEpochTicks, DateTimeKind::Utc); }
    static DateTime UtcNow();
    static DateTime Now();    // local
    static DateTime Today();  // local date at 00:00
    // Replaces the wall clock (UTC ticks); an empty function restores the system clock.
    static void SetClock(std::function<int64_t()> utcTicks);

    static bool IsLeapYear(int32_t year);
    static int32_t DaysInMonth(int32_t year, int32_t month);
    static DateTime SpecifyKind(DateTime value, DateTimeKind kind) { return DateTime(value.m_ticks, kind); }

    constexpr int64_t Ticks() const { return m_ticks; }
    constexpr DateTimeKind Kind() const { return m_kind; }
    int32_t Year() const;
    int32_t Month() const;
    int32_t Day() const;
    int32_t Hour() const { return static_cast<int32_t>((m_ticks / TimeSpan::TicksPerHour) % 24); }
    int32_t Minute() const { return static_cast<int32_t>((m_ticks / TimeSpan::TicksPerMinute) % 60); }
    int32_t Second() const { return static_cast<int32_t>((m_ticks / TimeSpan::TicksPerSecond) % 60); }
    int32_t Millisecond() const { return static_cast<int32_t>((m_ticks / TimeSpan::TicksPerMillisecond) % 1000); }
    int32_t DayOfYear() const;
    platform::DayOfWeek DayOfWeek() const {
        return static_cast<platform::DayOfWeek>((m_ticks / TimeSpan::TicksPerDay + 1) % 7);
    }
    DateTime Date() const { return DateTime(m_ticks - m_ticks % TimeSpan::TicksPerDay, m_kind); }
    TimeSpan TimeOfDay() const { return TimeSpan(m_ticks % TimeSpan::TicksPerDay); }

    // These throw std::out_of_range when the result leaves the calendar.
    DateTime Add(TimeSpan value) const { return AddTicks(value.Ticks()); }
    DateTime AddTicks(int64_t ticks) const;
    DateTime AddDays(double value) const;
    DateTime AddHours(double value) const;
    DateTime AddMinutes(double value) const;
    DateTime AddSeconds(double value) const;
    DateTime AddMilliseconds(double value) const;
    DateTime AddMonths(int32_t months) const;
    DateTime AddYears(int32_t years) const { return AddMonths(years * 12); }

    // Unspecified counts as local for ToUniversalTime and as UTC for ToLocalTime.
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;

    // Standard formats "d" (short date), "t", "T", "g", "G" (default), "s", "u", "o"/"O";
    // or a custom pattern of d dd M MM y yy yyyy h hh H HH m mm s ss f..fffffff F..FFFFFFF
    // t tt K z zz zzz : / and quoted literals. Throws FormatException for what it cannot write.
    std::string ToString(std::string_view format = {}, const CultureInfo& culture = CultureInfo::CurrentCulture()) const;
    std::string ToString(const CultureInfo& culture) const { return ToString({}, culture); }

    // Reads what ToString writes in `culture` (date in the culture's order with its
    // separator, or '/', '-', '.'; optional time with seconds, fraction and the culture's
    // AM/PM) and ISO 8601 in any culture. Empty when the text is not a valid date there.
    static std::optional<DateTime> TryParse(std::string_view text, const CultureInfo& culture = CultureInfo::CurrentCulture(),
                                            DateTimeStyles styles = DateTimeStyles::None);
    static DateTime Parse(std::string_view text, const CultureInfo& culture = CultureInfo::CurrentCulture(),
                          DateTimeStyles styles = DateTimeStyles::None);

    TimeSpan operator-(DateTime other) const { return TimeSpan(m_ticks - other.m_ticks); }
    DateTime operator+(TimeSpan value) const { return Add(value); }
    DateTime operator-(TimeSpan value) const { return AddTicks(-value.Ticks()); }
    constexpr bool operator==(const DateTime& other) const { return m_ticks == other.m_ticks; }
    constexpr auto operator<=>(const DateTime& other) const { return m_ticks <=> other.m_ticks; }

private:
    int64_t m_ticks = 0;
    DateTimeKind m_kind = DateTimeKind::Unspecified;
};

}  // namespace platform
