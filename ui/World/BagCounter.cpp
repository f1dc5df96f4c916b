/*
 * Shows an amount against its maximum and switches an alert object, on top of the camera following
 * it inherits.
 */
#include "ui/World/BagCounter.h"

#include <string>

#include "engine/TypeRegistration.h"

void BagCounter::Awake() {
    FollowCamera::Awake();
    Init(m_CamLocalPos, m_CamOffsets);
}

void BagCounter::SetCounter(int32_t _Amount, int32_t _MaxAmount) {
    // Nothing is clamped: 12 and 10 give "12/10".
    if (engine::UI::Text* text = m_CounterText.Get())
        text->SetText(std::to_string(_Amount) + "/" + std::to_string(_MaxAmount));
}

// The alert is not derived from the amounts; the caller has to switch it separately.
void BagCounter::EnableFullAlert(bool _Enable) {
    if (engine::GameObject* go = m_FullAlertGo.Get()) go->SetActive(_Enable);
}

void BagCounter::Fields(engine::FieldVisitor& _Visitor) {
    FollowCamera::Fields(_Visitor);
    _Visitor.Field("m_CanvasGroup", m_CanvasGroup);
    _Visitor.Field("m_CounterText", m_CounterText);
    _Visitor.Field("m_FullAlertGo", m_FullAlertGo);
    _Visitor.Field("m_CamLocalPos", m_CamLocalPos);
    _Visitor.Field("m_CamOffsets", m_CamOffsets);
}

OUTPOST_REGISTER_COMPONENT(BagCounter)
