#pragma once

#include <vector>

#include "engine/FieldVisitor.h"

namespace Data {

// Interstitial cooldowns in seconds, one per day of play
// (the tunables IS_FIRST_COOLDOWN, IS_REGULAR_COOLDOWN and IS_AFTERRV_COOLDOWN).
class InterstitialCooldownPerDay {
public:
    std::vector<float> cooldownPerDay;

    void Fields(engine::FieldVisitor& v) {
        v.Field("cooldownPerDay", cooldownPerDay);
    }
};

}  // namespace Data
