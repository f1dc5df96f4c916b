#pragma once

#include "engine/FieldVisitor.h"

namespace Data {

// Which game moments may arm the interstitial alert (the tunable IS_TRIGGERS_CONFIG).
class InterstitialsTriggersConfig {
public:
    bool worldElementUpgraded = false;
    bool missionCompleted = false;
    bool resourcesDropped = false;
    bool resourcesCollected = false;
    bool menuClosed = false;

    void Fields(engine::FieldVisitor& v) {
        v.Field("worldElementUpgraded", worldElementUpgraded);
        v.Field("missionCompleted", missionCompleted);
        v.Field("resourcesDropped", resourcesDropped);
        v.Field("resourcesCollected", resourcesCollected);
        v.Field("menuClosed", menuClosed);
    }
};

}  // namespace Data
