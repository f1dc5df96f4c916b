#include "ui/World/RepairableTimer.h"

#include "engine/TypeRegistration.h"

void RepairableTimer::Fields(engine::FieldVisitor& _Visitor) {
    WorldTimerWidget::Fields(_Visitor);
    _Visitor.Field("m_PlainBackground", m_PlainBackground);
    _Visitor.Field("reduceTimeSuggestedRv", reduceTimeSuggestedRv);
}

void RepairableTimer::SetInflateButtonAvailable(bool _DisplayButton, bool _RVAvailable) {
    if (_DisplayButton) {
        ShowTimeCut(_RVAvailable);
        if (engine::GameObject* go = m_PlainBackground.Get()) go->SetActive(false);
    } else {
        HideButton();
    }
}

void RepairableTimer::HideButton() {
    WorldTimerWidget::HideButton();
    if (engine::GameObject* go = m_PlainBackground.Get()) go->SetActive(true);
}

void RepairableTimer::OnTimeCutPressed() {
    if (m_IsEnabled && m_IsTimeCutShown) onRvButton.Invoke();
}

OUTPOST_REGISTER_COMPONENT(RepairableTimer)
