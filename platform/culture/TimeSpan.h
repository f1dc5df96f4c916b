/*
 * Defines a value type for a signed time interval held as one 64-bit tick count. Constructors,
 * factories and the chrono conversion all reduce their input to that count, and components, totals
 * and comparisons are computed from it on demand. Arithmetic returns new values, so an object
 * changes only through assignment, including += and -=.
 */
#pragma once

#include <chrono>
#include <compare>
#include <cstdint>
#include <string>

namespace platform {

// A signed interval in 100-ns ticks, with .NET's components and totals.
class TimeSpan {
public:
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerMinute = 600'000'000;
    static constexpr int64_t TicksPerHour = 36'000'000'000;
    static constexpr int64_t TicksPerDay = 864'000'000'000;

    constexpr TimeSpan() = default;
    // Explicit, so a bare number can't slip in as ticks where an interval is expected.
    explicit constexpr TimeSpan(int64_t ticks) : m_ticks(ticks) {}
    TimeSpan(int32_t hours, int32_t minutes, int32_t seconds);
    // The argument count shifts the meaning of the first value: (1, 2, 3) starts with one hour,
    // while (1, 2, 3, 4) starts with one day.
    TimeSpan(int32_t days, int32_t hours, int32_t minutes, int32_t seconds, int32_t milliseconds = 0);

    static constexpr TimeSpan Zero() { return TimeSpan(0); }
    static constexpr TimeSpan MaxValue() { return TimeSpan(INT64_MAX); }
    static constexpr TimeSpan MinValue() { return TimeSpan(INT64_MIN); }
    static constexpr TimeSpan FromTicks(int64_t ticks) { return TimeSpan(ticks); }
    // These truncate toward zero to whole ticks; std::overflow_error out of range or for NaN.
    static TimeSpan FromDays(double value);
    static TimeSpan FromHours(double value);
    static TimeSpan FromMinutes(double value);
    static TimeSpan FromSeconds(double value);
    static TimeSpan FromMilliseconds(double value);
    template <class Rep, class Period>
    static TimeSpan FromDuration(std::chrono::duration<Rep, Period> d) {
        // The cast to a tick-sized period drops any remainder toward zero, so 250 ns gives 2 ticks
        // and -250 ns gives -2.
        return TimeSpan(std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>>(d).count());
    }
    std::chrono::nanoseconds ToDuration() const { return std::chrono::nanoseconds(m_ticks * 100); }

    constexpr int64_t Ticks() const { return m_ticks; }
    // Components, each with the sign of the interval.
    int32_t Days() const { return static_cast<int32_t>(m_ticks / TicksPerDay); }
    // The remainder takes the sign of the dividend, so -90 minutes reads as Hours -1 and Minutes
    // -30.
    int32_t Hours() const { return static_cast<int32_t>((m_ticks / TicksPerHour) % 24); }
    int32_t Minutes() const { return static_cast<int32_t>((m_ticks / TicksPerMinute) % 60); }
    int32_t Seconds() const { return static_cast<int32_t>((m_ticks / TicksPerSecond) % 60); }
    int32_t Milliseconds() const { return static_cast<int32_t>((m_ticks / TicksPerMillisecond) % 1000); }
    double TotalDays() const { return static_cast<double>(m_ticks) / TicksPerDay; }
    // Converting before the division keeps the fraction, and the whole interval is counted: -90
    // minutes gives -1.5 here.
    double TotalHours() const { return static_cast<double>(m_ticks) / TicksPerHour; }
    double TotalMinutes() const { return static_cast<double>(m_ticks) / TicksPerMinute; }
    double TotalSeconds() const { return static_cast<double>(m_ticks) / TicksPerSecond; }
    double TotalMilliseconds() const { return static_cast<double>(m_ticks) / TicksPerMillisecond; }

    TimeSpan Duration() const;  // absolute value
    TimeSpan Negate() const;
    // The constant form: "[-][d.]hh:mm:ss[.fffffff]".
    std::string ToString() const;

    TimeSpan operator+(TimeSpan other) const;
    TimeSpan operator-(TimeSpan other) const;
    TimeSpan operator-() const { return Negate(); }
    // The checked addition runs before the assignment, so an overflow throws and leaves this
    // interval unchanged.
    TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
    TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }
    TimeSpan operator*(double factor) const;
    TimeSpan operator/(double divisor) const;
    // A plain ratio with no range check: a zero divisor gives infinity or NaN instead of throwing.
    double operator/(TimeSpan other) const { return static_cast<double>(m_ticks) / static_cast<double>(other.m_ticks); }
    // Orders by the signed tick count, and defaulting it also supplies ==.
    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    int64_t m_ticks = 0;
};

}  // namespace platform
