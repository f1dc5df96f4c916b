#pragma once

#include <cstdint>

#include "engine/Quaternion.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace engine {

// A small seedable generator (xorshift128). Same seed, same sequence, on every machine.
class RandomGenerator {
public:
    struct State {
        uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
        friend bool operator==(const State& a, const State& b) {
            return a.s0 == b.s0 && a.s1 == b.s1 && a.s2 == b.s2 && a.s3 == b.s3;
        }
    };

    explicit RandomGenerator(uint32_t seed = 0) { InitState(seed); }
    void InitState(uint32_t seed);
    uint32_t NextUInt();

    // Uniform in [0, 1], both ends included.
    float Value();
    // Uniform in [min, max], both ends included.
    float Range(float min, float max);
    // Uniform in [min, max). min when max == min; (max, min] when max < min.
    int32_t Range(int32_t min, int32_t max);
    Vector2 InsideUnitCircle();
    Vector3 InsideUnitSphere();
    Vector3 OnUnitSphere();
    Quaternion Rotation();

    State GetState() const { return m_state; }
    void SetState(const State& state) { m_state = state; }

private:
    State m_state;
};

// The engine's shared generator. The runtime seeds it, so a headless run is repeatable.
class Random {
public:
    using State = RandomGenerator::State;

    static void InitState(uint32_t seed) { Generator().InitState(seed); }
    static float Value() { return Generator().Value(); }
    static float Range(float min, float max) { return Generator().Range(min, max); }
    static int32_t Range(int32_t min, int32_t max) { return Generator().Range(min, max); }
    static Vector2 InsideUnitCircle() { return Generator().InsideUnitCircle(); }
    static Vector3 InsideUnitSphere() { return Generator().InsideUnitSphere(); }
    static Vector3 OnUnitSphere() { return Generator().OnUnitSphere(); }
    static Quaternion Rotation() { return Generator().Rotation(); }
    static State GetState() { return Generator().GetState(); }
    static void SetState(const State& state) { Generator().SetState(state); }

    static RandomGenerator& Generator();
};

}  // namespace engine
