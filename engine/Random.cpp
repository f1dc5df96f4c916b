/*
 * Steps a four-word xorshift state and turns its 32-bit outputs into floats, integers, points and
 * rotations. Every random value comes from NextUInt, which advances the shared state, so adding,
 * removing or reordering calls changes all later results for a seed.
 */
#include "engine/Random.h"

#include <cmath>

#include "engine/Mathf.h"

namespace engine {

void RandomGenerator::InitState(uint32_t seed) {
    // Spread the seed over the four words (a linear congruential warm-up), as xorshift
    // must not start from all zeros.
    m_state.s0 = seed;
    // For seed 0 this word becomes 1, so the state is never all zeros, which xorshift could not
    // leave.
    m_state.s1 = m_state.s0 * 1812433253u + 1u;
    m_state.s2 = m_state.s1 * 1812433253u + 1u;
    m_state.s3 = m_state.s2 * 1812433253u + 1u;
}

uint32_t RandomGenerator::NextUInt() {
    uint32_t t = m_state.s0 ^ (m_state.s0 << 11);
    m_state.s0 = m_state.s1;
    m_state.s1 = m_state.s2;
    m_state.s2 = m_state.s3;
    m_state.s3 = m_state.s3 ^ (m_state.s3 >> 19) ^ (t ^ (t >> 8));
    return m_state.s3;
}

float RandomGenerator::Value() { return static_cast<float>(NextUInt() & 0x7FFFFFu) / 8388607.0f; }

float RandomGenerator::Range(float min, float max) {
    float t = Value();
    return min + (max - min) * t;
}

int32_t RandomGenerator::Range(int32_t min, int32_t max) {
    // Returns without drawing, so the sequence does not advance.
    if (min == max) return min;
    bool inverted = max < min;
    int64_t lo = inverted ? max : min;
    int64_t hi = inverted ? min : max;
    uint64_t span = static_cast<uint64_t>(hi - lo);
    // Scales the draw to [0, span) by its high bits: with span 10, a draw of 0x80000000 gives 5
    // and the largest gives 9.
    uint64_t offset = (static_cast<uint64_t>(NextUInt()) * span) >> 32;
    if (inverted) return static_cast<int32_t>(hi - static_cast<int64_t>(offset));
    return static_cast<int32_t>(lo + static_cast<int64_t>(offset));
}

Vector2 RandomGenerator::InsideUnitCircle() {
    float angle = Range(0.0f, 2.0f * Mathf::PI);
    // Area grows with the radius squared; without the root, points would crowd the centre.
    float radius = std::sqrt(Value());
    return {std::cos(angle) * radius, std::sin(angle) * radius};
}

Vector3 RandomGenerator::OnUnitSphere() {
    float z = Range(-1.0f, 1.0f);
    float angle = Range(0.0f, 2.0f * Mathf::PI);
    float r = std::sqrt(Mathf::Max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

// The cube root does the same for volume.
Vector3 RandomGenerator::InsideUnitSphere() { return OnUnitSphere() * std::cbrt(Value()); }

Quaternion RandomGenerator::Rotation() {
    // Uniform over rotations (Shoemake).
    float u1 = Value(), u2 = Range(0.0f, 2.0f * Mathf::PI), u3 = Range(0.0f, 2.0f * Mathf::PI);
    float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
    return Quaternion::Normalize({a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)});
}

RandomGenerator& Random::Generator() {
    static RandomGenerator generator(0);
    return generator;
}

}  // namespace engine
