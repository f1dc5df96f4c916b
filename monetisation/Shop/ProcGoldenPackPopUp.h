#pragma once

#include <vector>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"

class GoalStep;
class IAPManager;

// Opens (or restarts) the golden pack's window when one of the chosen mission steps ends.
class ProcGoldenPackPopUp : public engine::Behaviour {
public:
    std::vector<engine::Ref<GoalStep>> m_StepsToProc;
    engine::Ref<IAPManager> m_IAPManager;

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    void OnStepEnded(size_t _Index);
    std::vector<engine::Subscription> m_Listeners;
};
