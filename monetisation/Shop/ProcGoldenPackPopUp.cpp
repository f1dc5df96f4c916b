/*
 * Links the end of chosen goal steps to the golden pack's offer. Awake subscribes to each step
 * that is set, and the first end of a step passes its object's name to the shop, which decides
 * whether to open or restart the window.
 */
#include "monetisation/Shop/ProcGoldenPackPopUp.h"

#include "engine/GameObject.h"
#include "engine/TypeRegistration.h"
#include "gameplay/missions/GoalStep.h"
#include "monetisation/Shop/IAPManager.h"

void ProcGoldenPackPopUp::Awake() {
    if (!m_IAPManager) m_IAPManager = SingletonMB<IAPManager>::Instance();
    // Listeners share their index with the steps; an unset step keeps an empty slot.
    m_Listeners.resize(m_StepsToProc.size());
    for (size_t i = 0; i < m_StepsToProc.size(); ++i)
        if (GoalStep* step = m_StepsToProc[i].Get())
            m_Listeners[i] = step->onStepEnded.Subscribe([this, i](GoalStep*) { OnStepEnded(i); });
}

// The callbacks capture this, so they must go with the component.
void ProcGoldenPackPopUp::OnDestroy() { m_Listeners.clear(); }

void ProcGoldenPackPopUp::OnStepEnded(size_t _Index) {
    GoalStep* step = m_StepsToProc[_Index].Get();
    const std::string name = step ? step->GetGameObject()->Name() : std::string();
    // Once per step; dropping the subscription inside its own call is safe (a snapshot is raised).
    m_Listeners[_Index] = engine::Subscription();
    // Covers a shop that did not exist yet in Awake.
    if (!m_IAPManager) m_IAPManager = SingletonMB<IAPManager>::Instance();
    if (IAPManager* shop = m_IAPManager.Get()) shop->TryToDisplayGoldenPopUp(name);
}

void ProcGoldenPackPopUp::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_StepsToProc", m_StepsToProc);
    _Visitor.Field("m_IAPManager", m_IAPManager);
}

OUTPOST_REGISTER_COMPONENT(ProcGoldenPackPopUp)
