/*
 * Prepares the mini-map screen and opens it, handing over the zones and the marker before the view
 * is shown. Awake looks up the screen and the player, and DisplayMiniMap looks again for either
 * one that is empty, which covers an Awake that ran before they existed.
 */
#include "gameplay/world/Meta/MiniMap.h"

#include "engine/ContentLog.h"
#include "engine/TypeRegistration.h"
#include "gameplay/player/Player.h"
#include "gameplay/world/Meta/MiniMap_Zone.h"
#include "ui/Views/MapView.h"
#include "ui/Views/ProgressionView.h"

void MiniMap::Awake() {
    m_MapView = SingletonMB<MapView>::Instance();
    m_ProgressionView = SingletonMB<ProgressionView>::Instance();
    m_Player = SingletonMB<Player>::Instance();
}

engine::Vector2 MiniMap::ToMapPosition(const engine::Vector3& _WorldPos) const {
    // A size of zero or less returns before the division.
    if (m_Size <= 0.0f) return engine::Vector2();
    // With a size of 50 and no offset, x = 25 gives 0.5; a position past the edge gives more than
    // 1, as nothing is clamped. The offset's y belongs to the world z.
    return engine::Vector2((_WorldPos.x + m_Offset.x) / m_Size, (_WorldPos.z + m_Offset.y) / m_Size);
}

void MiniMap::DisplayMiniMap() {
    if (!m_MapView) m_MapView = SingletonMB<MapView>::Instance();
    if (!m_Player) m_Player = SingletonMB<Player>::Instance();
    MapView* view = m_MapView.Get();
    if (!view) {
        // Holding the astronaut without a screen to tap would hold it for good.
        engine::ContentLog::Error("MiniMap: the scene has no MapView; the mini-map cannot open");
        return;
    }
    Player* player = m_Player.Get();
    // The HUD stays as it is: the screen above it takes the touches.
    if (player) player->SetBlocked(true, false, MapView::c_BlockOwner);
    for (const engine::Ref<MiniMap_Zone>& zone : m_MiniMapZones)
        if (zone && zone->IsZoneActive()) view->ActivateZone(zone->GetAssociatedZone());
    if (player) view->SetPlayerPos(ToMapPosition(player->GetTransform()->Position()));
    view->Show();
}

void MiniMap::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_MiniMapZones", m_MiniMapZones);
    _Visitor.Field("m_Size", m_Size);
    _Visitor.Field("m_Offset", m_Offset);
}

OUTPOST_REGISTER_COMPONENT(MiniMap)
