/*
 * Extends the world timer with an inflate-now state. SetInflateButtonAvailable chooses between the
 * timer alone, the time cut and the inflate button alone, and stores m_CanBeInflated. Later
 * refreshes and clicks read that flag: while it is set, the base refreshes are skipped so that the
 * chosen display stays.
 */
#include "ui/World/BubbleSpotTimer.h"

#include "engine/TypeRegistration.h"
#include "gameplay/world/BubbleSpot.h"
#include "ui/World/RendererVisibilityNotifier.h"
#include "ui/World/WorldText.h"

void BubbleSpotTimer::Fields(engine::FieldVisitor& _Visitor) {
    WorldTimerWidget::Fields(_Visitor);
    _Visitor.Field("m_ReduceTimerMinutesLocaKey", m_ReduceTimerMinutesLocaKey);
    _Visitor.Field("m_ButtonExpend", m_ButtonExpend);
}

void BubbleSpotTimer::SetInflateButtonAvailable(bool _CanBeInflated, bool _DisplayButton, bool _RVAvailable) {
    m_CanBeInflated = _CanBeInflated;
    m_RVAvailable = _RVAvailable;
    SetButtonInteractable();
    m_IsInflateShown = _DisplayButton && _CanBeInflated;
    if (engine::GameObject* go = m_ButtonExpend.Get()) go->SetActive(m_IsInflateShown);
    // This test comes first, so a hidden button gives the timer alone even when the spot can be
    // inflated.
    if (!_DisplayButton) {
        ShowTimerOnly();
        return;
    }
    if (!_CanBeInflated) {
        ShowTimeCut(_RVAvailable);
        return;
    }
    // Inflatable: the inflate-now side alone.
    m_IsTimeCutShown = false;
    // The flags are cleared along with the objects, so the stored state matches what is on screen.
    m_IsRvOptionDisplayed = false;
    if (engine::GameObject* go = m_TimerBackGround.Get()) go->SetActive(true);
    if (engine::GameObject* go = m_NoButtonTimerBackGround.Get()) go->SetActive(false);
    if (engine::UI::Image* image = m_ButtonRVImage.Get()) image->GetGameObject()->SetActive(false);
    if (engine::GameObject* go = m_TimerContainer.Get()) go->SetActive(false);
}

void BubbleSpotTimer::SetRVRewardTimeReductionValue(float _TimeReduction, bool _UseTimeValue, bool _InMinutes) {
    if (!_UseTimeValue) {
        SetReductionText(WorldText::Localised(m_UnlockInstantlyLocaKey));
        return;
    }
    // The number is inserted without conversion, so it must already be in the unit of the chosen
    // text.
    const std::string& key = _InMinutes ? m_ReduceTimerMinutesLocaKey : m_ReduceTimerLocaKey;
    SetReductionText(WorldText::ReplaceAll(WorldText::Localised(key), "%v", WorldText::FloatText(_TimeReduction)));
}

void BubbleSpotTimer::RefreshUI(bool _RVAvailable) {
    if (m_CanBeInflated) {
        // The availability is still remembered, though nothing is redrawn.
        m_RVAvailable = _RVAvailable;
        return;
    }
    WorldTimerWidget::RefreshUI(_RVAvailable);
}

void BubbleSpotTimer::RVTicketQuantityChanged() {
    if (m_CanBeInflated) return;
    WorldTimerWidget::RVTicketQuantityChanged();
}

void BubbleSpotTimer::OnVisibilityChanged(bool _IsVisible) {
    (void)_IsVisible;
    // The passed flag is unused; CanSuggest asks the notifier itself.
    UpdateRvSuggestState();
}

bool BubbleSpotTimer::CanSuggest() const {
    // Without the spot's notifier the model's visibility is unknown: nothing is reported.
    const RendererVisibilityNotifier* notifier = m_VisibilityComponent.Get();
    return notifier && notifier->IsVisible();
}

void BubbleSpotTimer::OnButtonClicked() {
    if (!m_IsEnabled) return;
    // Listeners get true for an inflate click and false for a click in the other state.
    onInflateButton.Invoke(m_CanBeInflated);
}

OUTPOST_REGISTER_COMPONENT(BubbleSpotTimer)
