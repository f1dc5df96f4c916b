/*
 * Ties one marker's life to one object: the slot index received at start is the handle that each
 * later refresh and the removal pass back to the manager.
 */
#include "framework/ScreenMarkers/Target.h"

#include "engine/Debug.h"
#include "engine/Transform.h"
#include "engine/TypeRegistration.h"
#include "framework/ScreenMarkers/ScreenMarkersManager.h"

namespace CustomPackages {

void Target::Awake() {
    m_MarkersManager = ScreenMarkersManager::Instance();
    if (!m_MarkersManager) engine::Debug::LogWarning(Name() + ": no ScreenMarkersManager in the scene; the target has no marker");
}

void Target::Start() {
    if (ScreenMarkersManager* manager = m_MarkersManager.Get()) m_Index = manager->AddMarker(GetTransform()->Position());
}

void Target::Update() {
    if (m_Index < 0) return;
    if (ScreenMarkersManager* manager = m_MarkersManager.Get()) manager->RefreshMarker(m_Index, GetTransform()->Position());
}

void Target::OnRemove() {
    if (m_Index < 0) return;
    if (ScreenMarkersManager* manager = m_MarkersManager.Get()) manager->RemoveTarget(m_Index);
    // Back at -1, a second call does nothing, such as OnDestroy after an explicit OnRemove; by
    // then the freed slot may hold another target's marker.
    m_Index = -1;
}

void Target::OnDestroy() { OnRemove(); }

}  // namespace CustomPackages

OUTPOST_REGISTER_COMPONENT(CustomPackages::Target)
