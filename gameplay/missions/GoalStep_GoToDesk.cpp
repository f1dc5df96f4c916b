/*
 * Guides the player to the character desk and ends when the desk reports being reached. Begin ends
 * the step without guiding when the linked upgrade has reached m_UpgradeLevel; with no upgrade
 * set, the step is played.
 */
#include "gameplay/missions/GoalStep_GoToDesk.h"

#include "engine/TypeRegistration.h"
#include "gameplay/player/UpgradeData.h"
#include "gameplay/world/Desk.h"
#include "ui/GoalView.h"

void GoalStep_GoToDesk::Fields(engine::FieldVisitor& _Visitor) {
    GoalStep::Fields(_Visitor);
    _Visitor.Field("m_DeskTr", m_DeskTr);
    _Visitor.Field("m_UpgradeData", m_UpgradeData);
    _Visitor.Field("m_UpgradeLevel", m_UpgradeLevel);
}

void GoalStep_GoToDesk::Awake() {
    GoalStep::Awake();
    m_Desk = SingletonMB<Desk_Character>::Instance();
}

void GoalStep_GoToDesk::Begin() {
    GoalStep::Begin();
    // The upgrade it leads to is bought already: nothing to show the way to.
    if (UpgradeData* upgrade = m_UpgradeData.Get(); upgrade && upgrade->GetLevel() >= m_UpgradeLevel) {
        EndLogic();
        return;
    }
    // Cleared before GuideToTarget, so that the guiding has no fog prefab to work with.
    m_FogClearZonePrefab = {};
    // Second try, for a desk that did not exist yet at Awake.
    if (!m_Desk) m_Desk = SingletonMB<Desk_Character>::Instance();
    if (Desk_Character* desk = m_Desk.Get()) m_Reached = desk->onReached.Subscribe([this] { End(); });
    GuideToTarget();
    ShowPanel(false);
    StepNotInstantSkipped();
}

void GoalStep_GoToDesk::End() {
    // Dropped first so that reaching the desk again cannot end the step twice.
    m_Reached.Unsubscribe();
    StopGuiding();
    if (GoalView* view = m_GoalView.Get()) view->Hide();
    EndLogic();
}

void GoalStep_GoToDesk::OnDestroy() {
    m_Reached.Unsubscribe();
    GoalStep::OnDestroy();
}

OUTPOST_REGISTER_COMPONENT(GoalStep_GoToDesk)
