#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/FieldVisitor.h"

// The remote repair needs and timers of the first planet (the tunable REPAIRABLES_CONFIG_WORLD1).
class RepairableRemoteConfig {
public:
    class RepairableResourceConfig {
    public:
        std::string type;  // a resource type, by its save key
        int32_t amount = 0;

        void Fields(engine::FieldVisitor& v) {
            v.Field("type", type);
            v.Field("amount", amount);
        }
    };

    class RepairableConfig {
    public:
        std::string name;  // compared with the element's remote-configuration key
        float timer = 0;   // repair time, minutes
        std::vector<RepairableResourceConfig> resources;

        // "[name - timer - (type - amount,type - amount)]"
        std::string ToString() const;

        void Fields(engine::FieldVisitor& v) {
            v.Field("name", name);
            v.Field("timer", timer);
            v.Field("resources", resources);
        }
    };

    std::vector<RepairableConfig> bridges;
    std::vector<RepairableConfig> barricades;
    std::vector<RepairableConfig> converters;
    std::vector<RepairableConfig> workerHouses;
    // Absent when the payload has no "spaceship" key.
    std::optional<RepairableConfig> spaceship;

    void Fields(engine::FieldVisitor& v) {
        v.Field("bridges", bridges);
        v.Field("barricades", barricades);
        v.Field("converters", converters);
        v.Field("workerHouses", workerHouses);
        v.Field("spaceship", spaceship);
    }
};
