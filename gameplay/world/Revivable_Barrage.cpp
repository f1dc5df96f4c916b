#include "gameplay/world/Revivable_Barrage.h"

#include "engine/TypeRegistration.h"

void Revivable_Barrage::Fields(engine::FieldVisitor& _Visitor) {
    Revivable_Repairable::Fields(_Visitor);
    _Visitor.Field("m_Blocker", m_Blocker);
    _Visitor.Field("m_ToRemoveWhileSending", m_ToRemoveWhileSending);
    _Visitor.Field("m_LastRockToRemove", m_LastRockToRemove);
}

void Revivable_Barrage::RefreshState() {
    Revivable_Repairable::RefreshState();
    if (m_IsRepaired) Clear();
}

void Revivable_Barrage::Validate() {
    Revivable_Repairable::Validate();
    Clear();
}

void Revivable_Barrage::Clear() {
    if (engine::NavMeshObstacle* blocker = m_Blocker.Get()) blocker->SetEnabled(false);
    for (const auto& rock : m_ToRemoveWhileSending)
        if (engine::GameObject* go = rock.Get()) go->SetActive(false);
    for (const auto& rock : m_LastRockToRemove)
        if (engine::GameObject* go = rock.Get()) go->SetActive(false);
}

OUTPOST_REGISTER_COMPONENT(Revivable_Barrage)
