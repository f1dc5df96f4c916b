#include "ui/World/DisplayNeedCompletion.h"

#include "engine/TypeRegistration.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/NeedCurrency.h"

void DisplayNeedCompletion::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_FillImage", m_FillImage);
    _Visitor.Field("m_Container", m_Container);
    _Visitor.Field("m_IsCurrentGoal", m_IsCurrentGoal);
}

void DisplayNeedCompletion::Init(NeedCurrency* _NeedCurrency, bool _Immediate) {
    m_NeedChanged.Unsubscribe();
    m_Need = _NeedCurrency;
    m_IsCompleted = false;
    if (!_NeedCurrency) return;
    m_NeedChanged = _NeedCurrency->onChanged.Subscribe([this] { OnNeedChanged(); });
    SetFill(_Immediate ? _NeedCurrency->GetProgression() : 0.0f);
    SetState(m_IsCurrentGoal ? State::VISIBLE_FAR : State::VISIBLE_NEAR);
}

void DisplayNeedCompletion::OnNeedChanged() {
    if (m_IsCompleted) return;
    if (NeedCurrency* need = m_Need.Get()) SetFill(need->GetProgression());
}

void DisplayNeedCompletion::NeedCompleted() {
    m_NeedChanged.Unsubscribe();
    m_IsCompleted = true;
    SetFill(1.0f);
    SetState(State::NOT_VISIBLE);
}

void DisplayNeedCompletion::SetIsCurrentGoal(bool _IsGoal) {
    m_IsCurrentGoal = _IsGoal;
    if (!m_IsCompleted && m_Need) SetState(_IsGoal ? State::VISIBLE_FAR : State::VISIBLE_NEAR);
}

void DisplayNeedCompletion::SetFill(float _Fill) {
    m_Fill = _Fill;
    if (engine::UI::Image* image = m_FillImage.Get()) image->SetFillAmount(_Fill);
}

void DisplayNeedCompletion::SetState(State _State) {
    m_State = _State;
    if (engine::GameObject* container = m_Container.Get()) container->SetActive(_State != State::NOT_VISIBLE);
}

void DisplayNeedCompletion::OnDestroy() { m_NeedChanged.Unsubscribe(); }

OUTPOST_REGISTER_COMPONENT(DisplayNeedCompletion)
