#pragma once

#include <vector>

namespace Data {

// Interstitial cooldowns in seconds, one per day of play
// (the tunables IS_FIRST_COOLDOWN, IS_REGULAR_COOLDOWN and IS_AFTERRV_COOLDOWN).
class InterstitialCooldownPerDay {
public:
    std::vector<float> cooldownPerDay;

    template <class V>
    void Fields(V& v) {
        v.Field("cooldownPerDay", cooldownPerDay);
    }
};

}  // namespace Data
