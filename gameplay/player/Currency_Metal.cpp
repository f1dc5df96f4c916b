/*
 * Ties a fog-clearing zone to the life of a metal item: Awake creates it and OnDestroy removes it.
 * The zone is parented to the level and not to the item, so it has to be destroyed explicitly.
 */
#include "gameplay/player/Currency_Metal.h"

#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Quaternion.h"
#include "engine/Transform.h"
#include "engine/TypeRegistration.h"
#include "gameplay/missions/Level.h"
#include "gameplay/world/FogClearZone.h"

OUTPOST_REGISTER_COMPONENT(Currency_Metal)

void Currency_Metal::Fields(engine::FieldVisitor& _Visitor) {
    Currency::Fields(_Visitor);
    _Visitor.Field("m_FogClearZonePrefab", m_FogClearZonePrefab);
    _Visitor.Field("m_FogClearZoneRadius", m_FogClearZoneRadius);
    _Visitor.Field("m_FogClearZoneThickness", m_FogClearZoneThickness);
}

void Currency_Metal::Awake() {
    Currency::Awake();
    m_Level = Level::Instance();
    if (!m_FogClearZonePrefab) return;
    engine::Vector3 center = GetTransform()->Position();
    // The height is dropped: an item created at (3, 2, 5) clears the fog around (3, 0, 5).
    center.y = 0.0f;
    engine::Transform* parent = m_Level ? m_Level->GetTransform() : nullptr;
    FogClearZone* zone = engine::Instantiate(m_FogClearZonePrefab, center, engine::Quaternion::Identity(), parent);
    if (!zone) return;
    m_FogClearZone = zone;
    zone->Init(center, m_FogClearZoneRadius, m_FogClearZoneThickness);
}

void Currency_Metal::OnDestroy() {
    Currency::OnDestroy();
    // The reference reads null if the zone has already gone, for example together with the level.
    if (FogClearZone* zone = m_FogClearZone.Get()) engine::Object::Destroy(zone->GetGameObject());
    m_FogClearZone = nullptr;
}
