/*
 * Implements the range-checked construction, arithmetic and text form of an interval counted in
 * ticks. Floating-point results, from the From functions and from scaling, pass through one helper
 * that tests them before the cast to an integer, while component constructors sum in long double
 * and use another. Addition and subtraction stay in integers throughout. The exception type for a
 * range failure depends on the path: std::out_of_range from component constructors,
 * std::overflow_error from the rest.
 */
#include "platform/culture/TimeSpan.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace platform {

namespace {

TimeSpan FromDoubleTicks(double ticks) {
    // Casting NaN or an out-of-range double to int64_t is undefined, so the test must come first.
    // The upper literal rounds to 2^63, one past the largest int64_t, hence >=; -2^63 is itself
    // valid, hence a strict <.
    if (std::isnan(ticks) || ticks >= 9223372036854775807.0 || ticks < -9223372036854775808.0) {
        throw std::overflow_error("TimeSpan overflowed because the duration is too long.");
    }
    return TimeSpan(static_cast<int64_t>(ticks));
}

int64_t CheckedTicks(long double ticks) {
    if (ticks > static_cast<long double>(INT64_MAX) || ticks < static_cast<long double>(INT64_MIN)) {
        throw std::out_of_range("TimeSpan overflowed because the duration is too long.");
    }
    return static_cast<int64_t>(ticks);
}

}  // namespace

TimeSpan::TimeSpan(int32_t hours, int32_t minutes, int32_t seconds) : TimeSpan(0, hours, minutes, seconds, 0) {}

// Parts may exceed their usual range or mix signs, since only the sum is checked: 1 hour and -30
// minutes give 30 minutes. Integer products could overflow before the check, as INT32_MAX days is
// about 1.9e21 ticks against a limit near 9.2e18.
TimeSpan::TimeSpan(int32_t days, int32_t hours, int32_t minutes, int32_t seconds, int32_t milliseconds)
    : m_ticks(CheckedTicks(static_cast<long double>(days) * TicksPerDay + static_cast<long double>(hours) * TicksPerHour +
                           static_cast<long double>(minutes) * TicksPerMinute +
                           static_cast<long double>(seconds) * TicksPerSecond +
                           static_cast<long double>(milliseconds) * TicksPerMillisecond)) {}

TimeSpan TimeSpan::FromDays(double value) { return FromDoubleTicks(value * TicksPerDay); }
TimeSpan TimeSpan::FromHours(double value) { return FromDoubleTicks(value * TicksPerHour); }
TimeSpan TimeSpan::FromMinutes(double value) { return FromDoubleTicks(value * TicksPerMinute); }
TimeSpan TimeSpan::FromSeconds(double value) { return FromDoubleTicks(value * TicksPerSecond); }
TimeSpan TimeSpan::FromMilliseconds(double value) { return FromDoubleTicks(value * TicksPerMillisecond); }

TimeSpan TimeSpan::Duration() const {
    // INT64_MIN has no positive counterpart in 64 bits, so negating it would be undefined.
    if (m_ticks == INT64_MIN) throw std::overflow_error("The duration cannot be returned for TimeSpan.MinValue.");
    return TimeSpan(m_ticks < 0 ? -m_ticks : m_ticks);
}

TimeSpan TimeSpan::Negate() const {
    if (m_ticks == INT64_MIN) throw std::overflow_error("Negating the minimum value of a twos complement number is invalid.");
    return TimeSpan(-m_ticks);
}

TimeSpan TimeSpan::operator+(TimeSpan other) const {
    int64_t result;
    if (__builtin_add_overflow(m_ticks, other.m_ticks, &result)) throw std::overflow_error("TimeSpan overflowed because the duration is too long.");
    return TimeSpan(result);
}

TimeSpan TimeSpan::operator-(TimeSpan other) const {
    int64_t result;
    if (__builtin_sub_overflow(m_ticks, other.m_ticks, &result)) throw std::overflow_error("TimeSpan overflowed because the duration is too long.");
    return TimeSpan(result);
}

TimeSpan TimeSpan::operator*(double factor) const {
    if (std::isnan(factor)) throw std::invalid_argument("TimeSpan does not accept floating point Not-a-Number values.");
    // Rounds to the nearest tick, halves away from zero, unlike the truncating From functions: 3
    // ticks times 0.5 is 1.5, which becomes 2. Counts beyond 2^53 can lose low digits in the
    // double.
    return FromDoubleTicks(std::round(static_cast<double>(m_ticks) * factor));
}

TimeSpan TimeSpan::operator/(double divisor) const {
    if (std::isnan(divisor)) throw std::invalid_argument("TimeSpan does not accept floating point Not-a-Number values.");
    // A zero divisor gives infinity, or NaN for a zero interval, and the helper turns both into
    // std::overflow_error.
    return FromDoubleTicks(std::round(static_cast<double>(m_ticks) / divisor));
}

std::string TimeSpan::ToString() const {
    // Work on the magnitude as unsigned so that MinValue prints too.
    bool negative = m_ticks < 0;
    // Adding 1 before negating keeps the signed step in range: MinValue becomes INT64_MAX, and the
    // unsigned + 1 then reaches 2^63.
    uint64_t ticks = negative ? static_cast<uint64_t>(-(m_ticks + 1)) + 1 : static_cast<uint64_t>(m_ticks);
    uint64_t days = ticks / TicksPerDay;
    uint64_t rest = ticks % TicksPerDay;
    unsigned hours = static_cast<unsigned>(rest / TicksPerHour);
    unsigned minutes = static_cast<unsigned>((rest / TicksPerMinute) % 60);
    unsigned seconds = static_cast<unsigned>((rest / TicksPerSecond) % 60);
    unsigned fraction = static_cast<unsigned>(rest % TicksPerSecond);
    char buffer[64];
    int n = 0;
    if (negative) buffer[n++] = '-';
    if (days > 0) n += std::snprintf(buffer + n, sizeof(buffer) - n, "%llu.", static_cast<unsigned long long>(days));
    n += std::snprintf(buffer + n, sizeof(buffer) - n, "%02u:%02u:%02u", hours, minutes, seconds);
    // Seven digits because a second holds 10^7 ticks; zero padding keeps the place value, so 5,000
    // ticks prints as .0005000.
    if (fraction > 0) std::snprintf(buffer + n, sizeof(buffer) - n, ".%07u", fraction);
    return buffer;
}

}  // namespace platform
