#pragma once

#include <cstdint>
#include <vector>

#include "engine/FieldVisitor.h"

// The mission steps that open with a narrative panel (the tunable NARRATIVE_PANELS_MISSIONS).
// The storytelling manager names this type as its nested StoryTellingManager::NarrativeMissions.
class NarrativeMissions {
public:
    std::vector<int32_t> missionSteps;

    void Fields(engine::FieldVisitor& v) {
        v.Field("missionSteps", missionSteps);
    }
};
