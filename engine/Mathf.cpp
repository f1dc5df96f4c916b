/*
 * Rounds floats to integers with saturation, and interpolates or eases values and angles. The
 * integer conversions end in one clamping helper, and the angle functions reduce a difference to
 * the shorter way round before moving. Damping keeps its state in the caller's velocity variable,
 * which must be passed back on each step.
 */
#include "engine/Mathf.h"

#include "engine/Time.h"

namespace engine {
namespace {

// Converting an out-of-range double to int is undefined, so the limits are returned instead, and 0
// for NaN. Double holds both limits exactly, which float does not.
int32_t SaturateToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

double RoundHalfEven(double v) {
    double r = std::round(v);  // halves away from zero
    // On an exact half, halving first picks the even neighbour: 2.5 gives 2 * round(1.25) = 2, and
    // 3.5 gives 2 * round(1.75) = 4.
    if (std::fabs(v - std::trunc(v)) == 0.5) r = 2.0 * std::round(v / 2.0);
    return r;
}

}  // namespace

float Mathf::Round(float f) {
    if (!std::isfinite(f)) return f;
    return static_cast<float>(RoundHalfEven(f));
}

int32_t Mathf::RoundToInt(float f) {
    if (!std::isfinite(f)) return SaturateToInt(f);
    return SaturateToInt(RoundHalfEven(f));
}

int32_t Mathf::FloorToInt(float f) { return SaturateToInt(std::floor(static_cast<double>(f))); }
int32_t Mathf::CeilToInt(float f) { return SaturateToInt(std::ceil(static_cast<double>(f))); }

float Mathf::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // From 10 to 350 the wrapped difference is 340, which becomes -20. Exactly 180 stays positive.
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float Mathf::LerpAngle(float a, float b, float t) {
    float delta = Repeat(b - a, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    // The result is not wrapped: halfway from 350 to 10 is 360, not 0.
    return a + delta * Clamp01(t);
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    // Restates the target on the short side of `current`. From 350 to 10 with a step of 5, the
    // target becomes 370 and the result 355; aiming at 10 would turn backwards.
    target = current + delta;
    return MoveTowards(current, target, maxDelta);
}

float Mathf::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // 3t² - 2t³ is flat at both ends; t = 0.25 gives 0.15625.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    // Keeps the division below away from zero.
    smoothTime = Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Approximates e^-x, the decay of a critically damped spring.
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    // Limiting the distance limits the speed. The target is then shifted to match, so the
    // overshoot test needs the saved original.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // Do not overshoot.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        currentVelocity = deltaTime > 0.0f ? (output - originalTo) / deltaTime : 0.0f;
    }
    return output;
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime) {
    return SmoothDamp(current, target, currentVelocity, smoothTime, Infinity, Time::DeltaTime());
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed) {
    return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, Time::DeltaTime());
}

int32_t Mathf::NextPowerOfTwo(int32_t value) {
    if (value <= 1) return 1;
    // Subtracting one keeps exact powers: 8 becomes 7, fills to 7 and returns 8, while 9 becomes
    // 8, fills to 15 and returns 16.
    uint32_t v = static_cast<uint32_t>(value) - 1;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    // Above 2^30 the next power does not fit, so the largest int is returned.
    return v >= 0x7FFFFFFFu ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(v + 1);
}

}  // namespace engine
