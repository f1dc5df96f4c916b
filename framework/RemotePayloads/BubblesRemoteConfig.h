#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/FieldVisitor.h"

// The remote bubble tiers of one planet (the tunables BUBBLE_SPOTS_CONFIG_WORLD1 to 4).
class BubblesRemoteConfig {
public:
    class BubbleResourceConfig {
    public:
        std::string type;  // a resource type, by its save key
        int32_t amount = 0;

        void Fields(engine::FieldVisitor& v) {
            v.Field("type", type);
            v.Field("amount", amount);
        }
    };

    class BubbleTierConfig {
    public:
        int32_t tierNumber = 0;  // the spot's level index
        float timer = 0;         // inflation time, minutes
        std::vector<BubbleResourceConfig> resources;

        void Fields(engine::FieldVisitor& v) {
            v.Field("tierNumber", tierNumber);
            v.Field("timer", timer);
            v.Field("resources", resources);
        }
    };

    class BubbleConfig {
    public:
        std::string name;  // the bubble spot this entry tunes
        std::vector<BubbleTierConfig> tiers;

        void Fields(engine::FieldVisitor& v) {
            v.Field("name", name);
            v.Field("tiers", tiers);
        }
    };

    // Absent (not merely empty) when the payload has no "bubbles" key.
    std::optional<std::vector<BubbleConfig>> bubbles;

    void Fields(engine::FieldVisitor& v) {
        v.Field("bubbles", bubbles);
    }
};
