#pragma once

#include <array>
#include <cstdint>
#include <string>

// The short amount text of the HUD, the resource lines, the bag counters and the shop
// rewards: at most three digits before the point, one truncated decimal shown only when it
// is not zero, and a magnitude letter (1.5K, 12M). Amounts below 1000, negative ones
// included, are written in full.
class CurrencyStr {
public:
    // Indexed by the number of divisions by 1000.
    static const std::array<std::string, 11>& Letters();

    static std::string Format(int32_t _Value);
};
