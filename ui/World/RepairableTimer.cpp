#include "ui/World/RepairableTimer.h"

#include "engine/TypeRegistration.h"
#include "gameplay/missions/TrackerManager.h"

void RepairableTimer::Fields(engine::FieldVisitor& _Visitor) {
    WorldTimerWidget::Fields(_Visitor);
    _Visitor.Field("m_PlainBackground", m_PlainBackground);
    _Visitor.Field("reduceTimeSuggestedRv", reduceTimeSuggestedRv);
}

void RepairableTimer::SetInflateButtonAvailable(bool _DisplayButton, bool _RVAvailable) {
    m_SuggestPending = true;
    if (_DisplayButton) {
        ShowTimeCut(_RVAvailable);
        if (engine::GameObject* go = m_PlainBackground.Get()) go->SetActive(false);
    } else {
        HideButton();
    }
}

void RepairableTimer::SetEnabled(bool _Enable) {
    WorldTimerWidget::SetEnabled(_Enable);
    m_SuggestPending = true;
}

void RepairableTimer::RefreshUI(bool _RVAvailable) {
    WorldTimerWidget::RefreshUI(_RVAvailable);
    m_SuggestPending = true;
}

void RepairableTimer::Update() {
    WorldTimerWidget::Update();
    if (!m_SuggestPending) return;
    m_SuggestPending = false;
    if (!m_IsEnabled || m_CutLook != CutLook::Video || !m_RVAvailable || reduceTimeSuggestedRv.empty()) return;
    if (TrackerManager* tracker = SingletonMB<TrackerManager>::Instance()) tracker->SuggestRV(reduceTimeSuggestedRv);
}

void RepairableTimer::HideButton() {
    WorldTimerWidget::HideButton();
    m_SuggestPending = true;
    if (engine::GameObject* go = m_PlainBackground.Get()) go->SetActive(true);
}

void RepairableTimer::OnTimeCutPressed() {
    if (m_IsEnabled && m_IsTimeCutShown) onRvButton.Invoke();
}

OUTPOST_REGISTER_COMPONENT(RepairableTimer)
