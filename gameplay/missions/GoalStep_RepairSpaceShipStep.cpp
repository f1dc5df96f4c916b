/*
 * Runs a mission step tied to one entry of a ship's list of repair steps. Begin checks the index,
 * completes at once if that entry is already reached, and otherwise shows the needs, guides the
 * player and waits for onStepReached. It fills the panel with its own RefreshLines instead of
 * SetupNeedLines, but keeps its subscriptions in the base class's fields, so StopNeedLines clears
 * them too.
 */
#include "gameplay/missions/GoalStep_RepairSpaceShipStep.h"

#include <string>

#include "engine/ContentLog.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/TypeRegistration.h"
#include "engine/Vector3.h"
#include "gameplay/missions/GoalArrow.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/NeedCurrency.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/PlayerStack.h"
#include "gameplay/world/Revivable_NewSpaceship.h"
#include "ui/GoalView.h"

void GoalStep_RepairSpaceShipStep::Fields(engine::FieldVisitor& _Visitor) {
    GoalStep::Fields(_Visitor);
    _Visitor.Field("m_SpaceShip", m_SpaceShip);
    _Visitor.Field("m_StepIndex", m_StepIndex);
    _Visitor.Field("m_SpaceShipIcon", m_SpaceShipIcon);
}

NeedCurrency* GoalStep_RepairSpaceShipStep::GetNeedCurrency() const {
    // Begin stores the set of the current step; until then the ship is asked by index.
    if (NeedCurrency* need = m_NeedCurrency.Get()) return need;
    Revivable_NewSpaceship* ship = m_SpaceShip.Get();
    return ship ? ship->GetStepNeeds(m_StepIndex) : nullptr;
}

engine::Transform* GoalStep_RepairSpaceShipStep::GetTargetTransform() const {
    Revivable_NewSpaceship* ship = m_SpaceShip.Get();
    return ship ? ship->GetTransform() : nullptr;
}

bool GoalStep_RepairSpaceShipStep::IsTargetRevived() const {
    Revivable_NewSpaceship* ship = m_SpaceShip.Get();
    return ship && ship->IsRevived();
}

void GoalStep_RepairSpaceShipStep::Begin() {
    GoalStep::Begin();
    ShowPanel(true);
    if (GoalView* view = m_GoalView.Get()) view->SetWordingIcon(m_SpaceShipIcon);
    Revivable_NewSpaceship* ship = m_SpaceShip.Get();
    // A missing ship, or a step it does not have, can never be reached: a content error,
    // and the step is skipped rather than waiting for ever.
    if (!ship || m_StepIndex < 0 || m_StepIndex >= static_cast<int32_t>(ship->m_Steps.size())) {
        // For a ship with 3 steps the valid indices are 0 to 2, so -1 and 3 both end here. The
        // range test comes before the index is used on the ship.
        engine::ContentLog::Error("[GoalStep] " + GetGameObject()->Name() + " has no spaceship step " +
                                  std::to_string(m_StepIndex) + ": skipped");
        EndLogic();
        return;
    }
    // Tested before anything is subscribed or the ship is marked, so EndLogic alone is enough.
    if (ship->IsStepReached(m_StepIndex)) {
        EndLogic();
        return;
    }
    StepNotInstantSkipped();
    ship->SetIsCurrentGoal(true);
    m_NeedCurrency = ship->GetStepNeeds(m_StepIndex);
    GoalView* view = m_GoalView.Get();
    NeedCurrency* need = m_NeedCurrency.Get();
    // A step with nothing to list hides the container, yet still goes on to the guiding and the
    // wait below.
    if (view && (!need || need->m_Needs.empty())) {
        view->ChangeRessourcesNeededContainerEnableState(false);
    } else if (need) {
        RefreshLines();
        m_NeedChanged = need->onChanged.Subscribe([this] { RefreshLines(); });
        Player* player = m_Player.Get();
        if (PlayerStack* stack = player ? player->m_Stack.Get() : nullptr)
            m_StackChanged = stack->onCurrencyChanged.Subscribe([this] { RefreshLines(); });
        // A ship not yet in a living area takes its counts when it revives: the lines then
        // show at once rather than at the next payment.
        if (!ship->IsRevived())
            m_TargetRevived = ship->onRevived.Subscribe([this](bool _Revive, bool) {
                // An event with _Revive false is ignored and the subscription stays for the next
                // one.
                if (_Revive) OnShipRevived();
            });
    }
    // This kind opens no fog hole; its arrow floats above the ship.
    m_FogClearZonePrefab = {};
    GuideToTarget();
    // Placed after GuideToTarget so that this height is the one that counts: a ship at height 2
    // gets its arrow at 5.
    if (GoalArrow* arrow = m_GoalArrow.Get())
        arrow->GetTransform()->SetPosition(ship->GetTransform()->Position() + engine::Vector3::Up() * c_ArrowHeight);
    m_StepReached = ship->onStepReached.Subscribe([this](int32_t) { End(); });
}

void GoalStep_RepairSpaceShipStep::OnShipRevived() {
    // One revival is enough; the lines follow through the routine.
    m_TargetRevived.Unsubscribe();
    StartRoutine(RefreshLinesNextFrame());
}

// The ship reads its counts right after telling that it revived.
engine::Routine GoalStep_RepairSpaceShipStep::RefreshLinesNextFrame() {
    co_await engine::NextFrame();
    // End may have run during the wait and cleaned the panel, so the step's state is checked again
    // before lines are written.
    if (m_IsStarted) RefreshLines();
}

void GoalStep_RepairSpaceShipStep::RefreshLines() {
    NeedCurrency* need = m_NeedCurrency.Get();
    GoalView* view = m_GoalView.Get();
    // Unlike UpdateUI, this does not ask whether the target is revived, so lines also show for a
    // ship still waiting for its revival.
    if (!need || !view || need->m_Needs.empty()) return;
    Player* player = m_Player.Get();
    PlayerStack* stack = player ? player->m_Stack.Get() : nullptr;
    for (const NeedCurrency::Need& line : need->m_Needs) {
        const int32_t remaining = line.GetRemCount();
        // Compared with what is left to pay, so earlier payments lower the amount the player must
        // carry.
        const bool hasEverything = stack && stack->GetCurrencyCount(line.m_Data.Get()) >= remaining;
        view->AddRessourcesNeededLine(remaining, line.m_Data.Get(), hasEverything);
    }
}

// Any step the ship reaches ends the mission step.
void GoalStep_RepairSpaceShipStep::End() {
    // Dropped first, so another step reached by the ship cannot run End a second time.
    m_StepReached.Unsubscribe();
    StopNeedLines();
    if (GoalView* view = m_GoalView.Get()) view->CleanCurrencyLines();
    if (Revivable_NewSpaceship* ship = m_SpaceShip.Get()) ship->SetIsCurrentGoal(false);
    StopGuiding();
    EndLogic();
}

void GoalStep_RepairSpaceShipStep::OnDestroy() {
    // Needed for a step destroyed before End: the handler captures this. The base call clears the
    // need line subscriptions.
    m_StepReached.Unsubscribe();
    GoalStep_NeedResources::OnDestroy();
}

OUTPOST_REGISTER_COMPONENT(GoalStep_RepairSpaceShipStep)
