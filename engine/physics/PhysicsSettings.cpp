/*
 * Names the physics settings for a FieldVisitor and copies them into a PhysicsWorld. Layer pairs
 * are held as names and become layer numbers only in ApplyTo, which the world's constructor calls
 * before it adds its step hook.
 */
#include "engine/physics/PhysicsSettings.h"

#include "engine/Debug.h"
#include "engine/FieldVisitor.h"
#include "engine/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void PhysicsSettings::LayerPair::Fields(FieldVisitor& v) {
    v.Field("m_Layer1", m_Layer1);
    v.Field("m_Layer2", m_Layer2);
}

void PhysicsSettings::Fields(FieldVisitor& v) {
    v.Field("m_IgnoredLayerPairs", m_IgnoredLayerPairs);
    v.Field("m_QueriesHitTriggers", m_QueriesHitTriggers);
    v.Field("m_CellSize", m_CellSize);
}

void PhysicsSettings::ApplyTo(PhysicsWorld& world) const {
    // Starts from every pair meeting, so the matrix depends on this asset alone and not on pairs
    // ignored earlier.
    world.ResetLayerCollisions();
    for (const LayerPair& pair : m_IgnoredLayerPairs) {
        int32_t a = LayerMask::NameToLayer(pair.m_Layer1);
        int32_t b = LayerMask::NameToLayer(pair.m_Layer2);
        if (a < 0 || b < 0) {
            Debug::LogError("Physics settings: unknown layer in the pair \"" + pair.m_Layer1 + "\" / \"" +
                            pair.m_Layer2 + "\"; skipped");
            continue;
        }
        world.IgnoreLayerCollision(a, b);
    }
    world.SetQueriesHitTriggers(m_QueriesHitTriggers);
    world.SetCellSize(m_CellSize);
}

}  // namespace engine
