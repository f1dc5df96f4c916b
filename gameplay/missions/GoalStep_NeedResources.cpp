/*
 * Keeps the panel's requirement lines in step with a need set, on behalf of the steps derived from
 * this class. SetupNeedLines stores the set, then either hides the container or fills it and
 * subscribes. From then on a change in the set or in the player's stack runs UpdateUI, until the
 * set is validated or StopNeedLines is called. A target not yet revived gets its lines later,
 * through ShowNeedsContainer.
 */
#include "engine/GameObject.h"
#include "gameplay/missions/GoalStep.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/NeedCurrency.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/PlayerStack.h"
#include "ui/GoalView.h"

// The need lines of the steps paid into a need set: one panel line per requirement with
// what is still needed, coloured when the astronaut carries enough of it.

void GoalStep_NeedResources::OnDestroy() {
    StopNeedLines();
    GoalStep::OnDestroy();
}

void GoalStep_NeedResources::SetupNeedLines(NeedCurrency* _Need) {
    m_NeedCurrency = _Need;
    GoalView* view = m_GoalView.Get();
    if (!view) return;
    if (!_Need || _Need->m_Needs.empty() || _Need->IsValidated() || !IsTargetRevived()) {
        view->ChangeRessourcesNeededContainerEnableState(false);
        return;
    }
    view->ChangeRessourcesNeededContainerEnableState(true);
    UpdateUI();
    FollowNeedChanges();
}

void GoalStep_NeedResources::FollowNeedChanges() {
    // Dropped before subscribing again, so a repeated call leaves one handler on each event.
    m_NeedChanged.Unsubscribe();
    m_StackChanged.Unsubscribe();
    if (NeedCurrency* need = m_NeedCurrency.Get()) m_NeedChanged = need->onChanged.Subscribe([this] { UpdateUI(); });
    Player* player = m_Player.Get();
    if (PlayerStack* stack = player ? player->m_Stack.Get() : nullptr)
        m_StackChanged = stack->onCurrencyChanged.Subscribe([this] { UpdateUI(); });
}

void GoalStep_NeedResources::ShowNeedsContainer(bool _Revive) {
    m_TargetRevived.Unsubscribe();
    if (GoalView* view = m_GoalView.Get()) view->ChangeRessourcesNeededContainerEnableState(_Revive);
    UpdateUI();
    FollowNeedChanges();
}

void GoalStep_NeedResources::UpdateUI() {
    NeedCurrency* need = m_NeedCurrency.Get();
    GoalView* view = m_GoalView.Get();
    if (!need || !view) return;
    if (need->IsValidated()) {
        // Paid: the lines go before the validation starts.
        view->ChangeRessourcesNeededContainerEnableState(false);
        m_NeedChanged.Unsubscribe();
        m_StackChanged.Unsubscribe();
        return;
    }
    // Only the target's revival is still in question here: lines written earlier would show counts
    // too soon.
    if (need->m_Needs.empty() || !IsTargetRevived()) return;
    Player* player = m_Player.Get();
    PlayerStack* stack = player ? player->m_Stack.Get() : nullptr;
    for (const NeedCurrency::Need& line : need->m_Needs) {
        const int32_t remaining = line.GetRemCount();
        // With 3 remaining, 3 carried gives true and 2 gives false; without a stack it is false.
        const bool hasEverything = stack && stack->GetCurrencyCount(line.m_Data.Get()) >= remaining;
        view->AddRessourcesNeededLine(remaining, line.m_Data.Get(), hasEverything);
    }
}

// Safe to repeat: derived steps call it when they end, and OnDestroy calls it again.
void GoalStep_NeedResources::StopNeedLines() {
    m_NeedChanged.Unsubscribe();
    m_StackChanged.Unsubscribe();
    m_TargetRevived.Unsubscribe();
}
