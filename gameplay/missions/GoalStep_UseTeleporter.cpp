/*
 * Waits for the player's next trip through one teleporter. Begin has no "already done" test: it
 * subscribes, guides the player to the pad and lets the first teleportation event call End.
 * Without a teleporter the step logs an error and ends at once.
 */
#include "gameplay/missions/GoalStep_UseTeleporter.h"

#include "engine/ContentLog.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistration.h"
#include "gameplay/world/Revivable_Teleporter.h"

void GoalStep_UseTeleporter::Fields(engine::FieldVisitor& _Visitor) {
    GoalStep::Fields(_Visitor);
    _Visitor.Field("m_Teleporter", m_Teleporter);
}

engine::Transform* GoalStep_UseTeleporter::GetTargetTransform() const {
    Revivable_Teleporter* teleporter = m_Teleporter.Get();
    return teleporter ? teleporter->GetTransform() : nullptr;
}

void GoalStep_UseTeleporter::Begin() {
    GoalStep::Begin();
    Revivable_Teleporter* teleporter = m_Teleporter.Get();
    // Nothing could ever end a step without its teleporter, so it is skipped rather than blocking
    // the missions behind it.
    if (!teleporter) {
        ShowPanel(false);
        engine::ContentLog::Error("[GoalStep] " + GetGameObject()->Name() + " has no teleporter: skipped");
        EndLogic();
        return;
    }
    m_Teleportation = teleporter->onPlayerTeleportation.Subscribe([this] { End(); });
    // The arrows come before the panel; this kind opens no fog hole.
    m_FogClearZonePrefab = {};
    GuideToTarget();
    ShowPanel(false);
}

void GoalStep_UseTeleporter::End() {
    m_Teleportation.Unsubscribe();
    StopGuiding();
    EndLogic();
}

void GoalStep_UseTeleporter::OnDestroy() {
    m_Teleportation.Unsubscribe();
    GoalStep::OnDestroy();
}

OUTPOST_REGISTER_COMPONENT(GoalStep_UseTeleporter)
