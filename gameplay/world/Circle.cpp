/*
 * Keeps one zone's centre and radius, and passes each change on to the CircleManager as a dirty
 * mark, so the redraw and the revivals wait for the manager's next Update.
 */
#include "gameplay/world/Circle.h"

#include "engine/Transform.h"
#include "engine/TypeRegistration.h"
#include "gameplay/world/CircleManager.h"

void Circle::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_Radius", m_Radius);
}

void Circle::Init(bool _IsPlayer, bool _IsPassive) {
    m_CircleManager = CircleManager::Instance();
    m_IsPlayer = _IsPlayer;
    m_IsPassive = _IsPassive;
    m_IsActive = true;
    m_IsDirty = true;
    // Calling Init again takes the circle out of the union until the next Refresh.
    m_IsPlaced = false;
    CircleManager* manager = m_CircleManager.Get();
    if (!manager) return;
    if (m_IsPlayer) {
        manager->SetPlayerCircle(this);
    } else {
        manager->RegisterCircle(this);
    }
}

void Circle::Refresh(float _Radius) {
    m_IsDirty = true;
    m_Position = GetTransform()->Position();
    m_Radius = _Radius;
    m_IsPlaced = true;
    MarkManager();
}

// Leaves m_IsDirty alone, since the centre and radius have not changed.
void Circle::SetActive(bool _IsActive) {
    m_IsActive = _IsActive;
    MarkManager();
}

void Circle::MarkManager() {
    CircleManager* manager = m_CircleManager.Get();
    if (!manager) return;
    if (m_IsPlayer) {
        manager->SetPlayerDirty();
    } else {
        manager->SetDirty();
    }
}

void Circle::OnDestroy() {
    // Init never puts the player circle in the manager's list.
    if (m_IsPlayer) return;
    if (CircleManager* manager = m_CircleManager.Get()) manager->UnregisterCircle(this);
}

OUTPOST_REGISTER_COMPONENT(Circle)
