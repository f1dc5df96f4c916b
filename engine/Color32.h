/*
 * Stores a colour in four bytes and converts implicitly to and from Color. A byte survives the
 * trip to float and back, but a float may return slightly changed. Equality is exact, unlike
 * Color's.
 */
#pragma once

#include <cstdint>

#include "engine/Color.h"

namespace engine {

// An RGBA colour of 8-bit components.
struct Color32 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    // Each component clamped to [0, 1], scaled by 255 and rounded half to even.
    Color32(const Color& c)  // NOLINT(google-explicit-constructor)
        : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}
    constexpr operator Color() const {  // NOLINT(google-explicit-constructor)
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }

    uint8_t& operator[](int i) { return i == 0 ? r : i == 1 ? g : i == 2 ? b : a; }
    uint8_t operator[](int i) const { return i == 0 ? r : i == 1 ? g : i == 2 ? b : a; }

    static Color32 Lerp(const Color32& x, const Color32& y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }
    static Color32 LerpUnclamped(const Color32& x, const Color32& y, float t) {
        // The bytes are promoted to int, so q - p may be negative, and the cast drops the
        // fraction: 10 to 13 at 0.5 gives 11.5, stored as 11. The mask wraps results past 255: 100
        // to 200 at t = 2 gives 300, stored as 44.
        auto mix = [t](uint8_t p, uint8_t q) {
            return static_cast<uint8_t>(static_cast<int32_t>(p + (q - p) * t) & 0xFF);
        };
        return {mix(x.r, y.r), mix(x.g, y.g), mix(x.b, y.b), mix(x.a, y.a)};
    }

private:
    // Clamping first keeps the rounded value within 0 to 255, so it fits the byte. An input of 0.5
    // gives 127.5, which becomes 128.
    static uint8_t ToByte(float f) { return static_cast<uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(f) * 255.0f)); }
};

constexpr bool operator==(const Color32& x, const Color32& y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
constexpr bool operator!=(const Color32& x, const Color32& y) { return !(x == y); }

}  // namespace engine
