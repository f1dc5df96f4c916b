/*
 * Runs the step that waits until the worker of a chosen house has an assignment. Begin shows the
 * panel, then either finishes at once or subscribes to the house's assignment event and guides the
 * player there. OnWorkerAffectation leads to End, which drops the listener, removes the guiding
 * and hands over to EndLogic.
 */
#include "gameplay/missions/GoalStep_AssignWorker.h"

#include "engine/ContentLog.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistration.h"
#include "gameplay/world/Revivable_HUBWorkerHouse.h"

void GoalStep_AssignWorker::Fields(engine::FieldVisitor& _Visitor) {
    GoalStep::Fields(_Visitor);
    _Visitor.Field("m_WorkerHouse", m_WorkerHouse);
}

engine::Transform* GoalStep_AssignWorker::GetTargetTransform() const {
    Revivable_HUBWorkerHouse* house = m_WorkerHouse.Get();
    return house ? house->GetTransform() : nullptr;
}

void GoalStep_AssignWorker::Begin() {
    GoalStep::Begin();
    ShowPanel(false);
    Revivable_HUBWorkerHouse* house = m_WorkerHouse.Get();
    // Without its house there is nothing to follow: a content error, and the step is
    // skipped rather than waiting for ever.
    if (!house) {
        engine::ContentLog::Error("[GoalStep] " + GetGameObject()->Name() + " has no worker house: skipped");
        EndLogic();
        return;
    }
    // This exit comes before StepNotInstantSkipped, so that event is not raised for a step already
    // met.
    if (house->WorkerHasAffectation()) {
        EndLogic();
        return;
    }
    StepNotInstantSkipped();
    m_Affectation = house->onWorkerAffectation.Subscribe([this] { OnWorkerAffectation(); });
    // This kind opens no fog hole.
    m_FogClearZonePrefab = {};
    GuideToTarget();
}

void GoalStep_AssignWorker::OnWorkerAffectation() {
    Revivable_HUBWorkerHouse* house = m_WorkerHouse.Get();
    // The state is read again: an event that leaves the worker unassigned keeps the step waiting.
    if (!house || !house->WorkerHasAffectation()) return;
    End();
}

void GoalStep_AssignWorker::End() {
    m_Affectation.Unsubscribe();
    StopGuiding();
    EndLogic();
}

void GoalStep_AssignWorker::OnDestroy() {
    m_Affectation.Unsubscribe();
    GoalStep::OnDestroy();
}

OUTPOST_REGISTER_COMPONENT(GoalStep_AssignWorker)
