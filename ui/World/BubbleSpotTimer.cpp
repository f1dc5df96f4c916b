#include "ui/World/BubbleSpotTimer.h"

#include "engine/TypeRegistration.h"
#include "gameplay/player/Player.h"
#include "gameplay/world/BubbleSpot.h"

void BubbleSpotTimer::Fields(engine::FieldVisitor& _Visitor) {
    WorldTimerWidget::Fields(_Visitor);
    _Visitor.Field("m_InflateButtonGo", m_InflateButtonGo);
    _Visitor.Field("m_InflateButton", m_InflateButton);
}

void BubbleSpotTimer::Awake() {
    WorldTimerWidget::Awake();
    if (engine::UI::Button* button = m_InflateButton.Get())
        m_InflateClick = button->OnClick().AddListener([this] { OnInflatePressed(); });
}

void BubbleSpotTimer::OnDestroy() {
    if (engine::UI::Button* button = m_InflateButton.Get()) button->OnClick().RemoveListener(m_InflateClick);
    WorldTimerWidget::OnDestroy();
}

void BubbleSpotTimer::Update() {
    WorldTimerWidget::Update();
    Player* player = SingletonMB<Player>::Instance();
    if (engine::UI::Button* button = m_InflateButton.Get()) button->SetInteractable(!(player && player->IsBlocked()));
}

void BubbleSpotTimer::SetInflateButtonAvailable(bool _CanBeInflated, bool _DisplayButton, bool _RVAvailable) {
    m_CanBeInflated = _CanBeInflated;
    m_IsInflateShown = _DisplayButton && _CanBeInflated;
    if (_DisplayButton && !_CanBeInflated)
        ShowTimeCut(_RVAvailable);
    else
        HideButton();
    if (engine::GameObject* go = m_InflateButtonGo.Get()) go->SetActive(m_IsInflateShown);
}

void BubbleSpotTimer::RefreshUI(bool _RVAvailable) {
    if (m_IsInflateShown) {
        m_RVAvailable = _RVAvailable;
        return;
    }
    WorldTimerWidget::RefreshUI(_RVAvailable);
}

void BubbleSpotTimer::OnInflatePressed() {
    if (m_IsEnabled && m_IsInflateShown) onInflateButton.Invoke(true);
}

void BubbleSpotTimer::OnTimeCutPressed() {
    if (m_IsEnabled && m_IsTimeCutShown) onInflateButton.Invoke(false);
}

OUTPOST_REGISTER_COMPONENT(BubbleSpotTimer)
