/*
 * Holds the space-capsule settings as plain values with defaults and offers each to a visitor
 * under a string key equal to its member name.
 */
#pragma once

#include "engine/FieldVisitor.h"

namespace Data {

// The space-capsule bonus settings (the tunable RV_SPACECAPSULE_CONFIG).
class SpaceCapsuleRemoteConfig {
public:
    bool enabled = false;
    float minimumPlayTime = 0;              // seconds
    float offeredResourcePercentage = 0.5f;
    float distance = 5;
    float availableTime = 1;                // minutes
    float cooldown = 5;                     // minutes

    // A new setting needs its own line here, or the visitor never sees it.
    void Fields(engine::FieldVisitor& v) {
        v.Field("enabled", enabled);
        v.Field("minimumPlayTime", minimumPlayTime);
        v.Field("offeredResourcePercentage", offeredResourcePercentage);
        v.Field("distance", distance);
        v.Field("availableTime", availableTime);
        v.Field("cooldown", cooldown);
    }
};

}  // namespace Data
