#pragma once

#include <vector>

#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "framework/Singleton/SingletonMB.h"

class MapView;
class MiniMap_Zone;
class Player;
class ProgressionView;

// The planet's mini-map: the HUD's button opens the mini-map screen with the zones already
// opened by inflated bubbles lit and the astronaut's marker in place. The astronaut is held
// while the screen is up; a tap on the screen frees it.
class MiniMap : public SingletonMB<MiniMap> {
public:
    // --- Designer-set ---
    std::vector<engine::Ref<MiniMap_Zone>> m_MiniMapZones;
    // World distance from the centre of the map to its edge.
    float m_Size = 50.0f;
    // Added to the world x and z so that the map's centre is at 0.
    engine::Vector2 m_Offset;

    void DisplayMiniMap();
    // A world position as fractions of the map's half size from its centre (x and z).
    engine::Vector2 ToMapPosition(const engine::Vector3& _WorldPos) const;

    void Awake() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    engine::Ref<MapView> m_MapView;
    engine::Ref<ProgressionView> m_ProgressionView;
    engine::Ref<Player> m_Player;
};
