#pragma once

#include <string>
#include <vector>

#include "engine/DataAsset.h"

namespace engine {

class FieldVisitor;
class PhysicsWorld;

// The project's physics settings as content ("Resources/Settings/PhysicsSettings.json",
// type "PhysicsSettings"): which layers never meet, whether queries see triggers, and
// the spatial-hash cell size. Each runtime's physics world applies it when it is made.
class PhysicsSettings final : public DataAsset {
public:
    static constexpr const char* c_ResourcePath = "Settings/PhysicsSettings";

    struct LayerPair {
        std::string m_Layer1;
        std::string m_Layer2;
        void Fields(FieldVisitor& v);
    };

    // Pairs of layer names that do not meet.
    std::vector<LayerPair> m_IgnoredLayerPairs;
    bool m_QueriesHitTriggers = true;
    float m_CellSize = 4.0f;

    void Fields(FieldVisitor& v) override;
    // Unknown layer names are reported and skipped.
    void ApplyTo(PhysicsWorld& world) const;
};

}  // namespace engine
