/*
 * Decides whether a zone tells the player which mission to reach first. Start turns the listed
 * steps into positions in the level's list and keeps those still ahead; OnEnter asks
 * NeedToDisplayMessage, which first prunes the positions already passed through DisableObj, and
 * then words the message with GetGoalRequired. The object is switched off as soon as no position
 * is left. Both the choice of the next mission and the test against the last one rely on
 * m_GoalSteps being listed in mission order.
 */
#include "gameplay/missions/GoalDependency.h"

#include <algorithm>
#include <string>

#include "engine/TypeRegistration.h"
#include "framework/Tunables/DVR.h"
#include "gameplay/missions/GoalStep.h"
#include "gameplay/missions/Level.h"
#include "gameplay/player/Player.h"
#include "gameplay/world/Revivable.h"

void GoalDependency::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_GoalSteps", m_GoalSteps);
    _Visitor.Field("m_LinkedElement", m_LinkedElement);
    _Visitor.Field("m_IsAstronauts", m_IsAstronauts);
}

// After creation, once the level's step list is final (the remote additions come at LOADING).
void GoalDependency::Start() {
    m_Level = SingletonMB<Level>::Instance();
    m_Player = SingletonMB<Player>::Instance();
    m_GoalIndex.clear();
    if (Level* level = m_Level.Get()) {
        const int32_t current = level->GetCurrentGoalIndex();
        for (const engine::Ref<GoalStep>& step : m_GoalSteps) {
            // An empty entry becomes -1 and so fails the test below.
            const int32_t index = step ? level->GetGoalIndex(step.Get()) : -1;
            if (index > current) m_GoalIndex.push_back(index);
        }
    }
    if (Revivable* element = m_LinkedElement.Get()) GetTransform()->SetPosition(element->GetTransform()->Position());
    if (m_GoalIndex.empty()) GetGameObject()->SetActive(false);
}

void GoalDependency::DisableObj(int32_t _Current) {
    // The current position itself is kept, because NeedToDisplayMessage has to find it to stay
    // silent.
    m_GoalIndex.erase(std::remove_if(m_GoalIndex.begin(), m_GoalIndex.end(),
                                     [_Current](int32_t _Index) { return _Index < _Current; }),
                      m_GoalIndex.end());
    if (m_GoalIndex.empty()) GetGameObject()->SetActive(false);
}

bool GoalDependency::NeedToDisplayMessage() {
    Revivable* element = m_LinkedElement.Get();
    // A rescued worker needs no hint. Other zones speak only while the linear progression switch
    // is on.
    if (m_IsAstronauts && element && element->IsRevived()) return false;
    if (!m_IsAstronauts && !DVR::LINEAR_PROGRESSION_ON_OFF()) return false;
    Level* level = m_Level.Get();
    if (!level) return false;
    const int32_t current = level->GetCurrentGoalIndex();
    // This question changes state: it can shorten the list and switch the zone off.
    DisableObj(current);
    if (std::find(m_GoalIndex.begin(), m_GoalIndex.end(), current) != m_GoalIndex.end()) return false;
    // With positions 3 and 6, the zone speaks at 2, is silent at 3, speaks again at 4 for position
    // 6, and falls silent for good at 6.
    return !m_GoalIndex.empty() && current < m_GoalIndex.back();
}

int32_t GoalDependency::GetGoalRequired(int32_t _Current) const {
    for (int32_t index : m_GoalIndex)
        if (index > _Current) return index;
    return m_GoalIndex.empty() ? 0 : m_GoalIndex.front();
}

bool GoalDependency::IsActive() { return GetGameObject()->ActiveInHierarchy(); }

void GoalDependency::OnEnter() {
    if (!NeedToDisplayMessage()) return;
    Level* level = m_Level.Get();
    Player* player = m_Player.Get();
    if (!level || !player) return;
    // Positions count from zero and missions from one: position 3 reads "Reach Mission 4".
    player->PlayGoalNotReachedFX("Reach Mission " + std::to_string(GetGoalRequired(level->GetCurrentGoalIndex()) + 1));
}

OUTPOST_REGISTER_COMPONENT(GoalDependency)
