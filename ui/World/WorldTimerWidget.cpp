#include "ui/World/WorldTimerWidget.h"

#include <cmath>
#include <sstream>

#include "framework/Localisation/LocaManager.h"
#include "framework/Singleton/SingletonMB.h"
#include "gameplay/player/Player.h"
#include "monetisation/Shop/IAPManager.h"

void WorldTimerWidget::Fields(engine::FieldVisitor& _Visitor) {
    FollowCamera::Fields(_Visitor);
    _Visitor.Field("m_Container", m_Container);
    _Visitor.Field("m_TimerText", m_TimerText);
    _Visitor.Field("m_TimeCutButtonGo", m_TimeCutButtonGo);
    _Visitor.Field("m_TimeCutButton", m_TimeCutButton);
    _Visitor.Field("m_TimeCutText", m_TimeCutText);
    _Visitor.Field("m_TicketIcon", m_TicketIcon);
    _Visitor.Field("m_VideoIcon", m_VideoIcon);
    _Visitor.Field("m_LoadingIcon", m_LoadingIcon);
    _Visitor.Field("m_InstantUnlockKey", m_InstantUnlockKey);
    _Visitor.Field("m_ReduceHoursKey", m_ReduceHoursKey);
    _Visitor.Field("m_ReduceMinutesKey", m_ReduceMinutesKey);
}

void WorldTimerWidget::Awake() {
    FollowCamera::Awake();
    if (engine::UI::Button* button = m_TimeCutButton.Get())
        m_TimeCutClick = button->OnClick().AddListener([this] { OnTimeCutPressed(); });
}

void WorldTimerWidget::OnDestroy() {
    if (engine::UI::Button* button = m_TimeCutButton.Get()) button->OnClick().RemoveListener(m_TimeCutClick);
    FollowCamera::OnDestroy();
}

void WorldTimerWidget::Update() {
    FollowCamera::Update();
    // Buttons do not answer while the astronaut is blocked (a pan, a dialog).
    Player* player = SingletonMB<Player>::Instance();
    bool interactable = !(player && player->IsBlocked());
    if (engine::UI::Button* button = m_TimeCutButton.Get()) button->SetInteractable(interactable);
}

void WorldTimerWidget::SetEnabled(bool _Enable) {
    m_IsEnabled = _Enable;
    if (engine::GameObject* container = m_Container.Get()) container->SetActive(_Enable);
}

void WorldTimerWidget::SetTimer(const std::string& _Timer) {
    m_Timer = _Timer;
    if (engine::UI::Text* text = m_TimerText.Get()) text->SetText(_Timer);
}

void WorldTimerWidget::HideButton() {
    m_IsTimeCutShown = false;
    m_CutLook = CutLook::None;
    ApplyLook();
}

void WorldTimerWidget::ShowTimeCut(bool _RVAvailable) {
    m_IsTimeCutShown = true;
    m_RVAvailable = _RVAvailable;
    if (IAPManager::HasRVTicket())
        m_CutLook = CutLook::Ticket;
    else
        m_CutLook = _RVAvailable ? CutLook::Video : CutLook::Loading;
    ApplyLook();
}

void WorldTimerWidget::RefreshUI(bool _RVAvailable) {
    m_RVAvailable = _RVAvailable;
    if (!m_IsTimeCutShown || m_CutLook == CutLook::Ticket) return;
    m_CutLook = _RVAvailable ? CutLook::Video : CutLook::Loading;
    ApplyLook();
}

void WorldTimerWidget::ApplyLook() {
    if (engine::GameObject* go = m_TimeCutButtonGo.Get()) go->SetActive(m_IsTimeCutShown);
    if (engine::GameObject* go = m_TicketIcon.Get()) go->SetActive(m_CutLook == CutLook::Ticket);
    if (engine::GameObject* go = m_VideoIcon.Get()) go->SetActive(m_CutLook == CutLook::Video);
    if (engine::GameObject* go = m_LoadingIcon.Get()) go->SetActive(m_CutLook == CutLook::Loading);
}

std::string WorldTimerWidget::Localised(const std::string& _Key) {
    if (LocaManager* loca = SingletonMB<LocaManager>::Instance()) return loca->GetText(_Key);
    return _Key;
}

void WorldTimerWidget::SetCutCaption(float _Value, bool _UseTimeValue, bool _InMinutes) {
    std::string caption;
    if (!_UseTimeValue) {
        caption = Localised(m_InstantUnlockKey);
    } else {
        caption = Localised(_InMinutes ? m_ReduceMinutesKey : m_ReduceHoursKey);
        std::ostringstream value;
        value << _Value;
        size_t at = caption.find("%v");
        if (at != std::string::npos) caption.replace(at, 2, value.str());
    }
    m_TimeCutCaption = caption;
    if (engine::UI::Text* text = m_TimeCutText.Get()) text->SetText(caption);
}
