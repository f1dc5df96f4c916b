#include "ui/Views/ProgressionView.h"

#include "engine/GameObject.h"
#include "engine/TypeRegistration.h"

OUTPOST_REGISTER_COMPONENT(ProgressionView)

void ProgressionView::EnableAdAlert(bool _Enabled) {
    m_IsAdAlertEnabled = _Enabled;
    if (m_AdAlertContainer) m_AdAlertContainer->SetActive(_Enabled);
}

void ProgressionView::SetAdAlertTime(const std::string& _Time) {
    m_AdAlertTime = _Time;
    if (m_AdAlertTimeText) m_AdAlertTimeText->SetText(_Time);
}
