/*
 * Adapts the shared timer widget to a single time-cut button: it chooses the panel, writes the
 * caption and forwards clicks as an event. The owner sets availability and caption, then listens
 * to onRvButton.
 */
#include "ui/World/RepairableTimer.h"

#include "engine/TypeRegistration.h"
#include "ui/World/WorldText.h"

void RepairableTimer::Fields(engine::FieldVisitor& _Visitor) {
    WorldTimerWidget::Fields(_Visitor);
    _Visitor.Field("reduceTimeSuggestedRv", reduceTimeSuggestedRv);
}

void RepairableTimer::SetInflateButtonAvailable(bool _DisplayButton, bool _RVAvailable) {
    // Stored before SetButtonInteractable, which gets no argument and so can't be told the new
    // value.
    m_RVAvailable = _RVAvailable;
    SetButtonInteractable();
    if (_DisplayButton)
        ShowTimeCut(_RVAvailable);
    else
        ShowTimerOnly();
}

void RepairableTimer::SetRVRewardTimeReductionValue(float _TimeReduction, bool _UseTimeValue) {
    // Without a time value the number in _TimeReduction is ignored.
    if (!_UseTimeValue) {
        SetReductionText(WorldText::Localised(m_UnlockInstantlyLocaKey));
        return;
    }
    SetReductionText(
        WorldText::ReplaceAll(WorldText::Localised(m_ReduceTimerLocaKey), "%v", WorldText::FloatText(_TimeReduction)));
}

void RepairableTimer::SetEnabled(bool _Enable) {
    WorldTimerWidget::SetEnabled(_Enable);
    UpdateRvSuggestState();
}

void RepairableTimer::OnVisibilityChanged(bool _IsVisible) { (void)_IsVisible; }

void RepairableTimer::OnButtonClicked() {
    // Clicks that arrive while the widget is disabled raise no event.
    if (!m_IsEnabled) return;
    onRvButton.Invoke();
}

OUTPOST_REGISTER_COMPONENT(RepairableTimer)
