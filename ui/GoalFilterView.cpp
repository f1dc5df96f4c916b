/*
 * Positions the tutorial overlay's button, hole and arrow for whoever runs the tutorial. Init
 * caches the button's rect, which the position and size setters need, so it has to run before
 * them. Button and hole are changed as a pair to keep the tappable area under the opening.
 */
#include "ui/GoalFilterView.h"

#include <utility>

#include "engine/TypeRegistration.h"
#include "engine/Vector3.h"

void GoalFilterView::Fields(engine::FieldVisitor& _Visitor) {
    View<GoalFilterView>::Fields(_Visitor);
    _Visitor.Field("m_TutoArrow", m_TutoArrow);
    _Visitor.Field("m_GoalHoleRT", m_GoalHoleRT);
    _Visitor.Field("m_GoalButton", m_GoalButton);
}

void GoalFilterView::Init() {
    if (engine::UI::Button* button = m_GoalButton.Get()) m_GoalButtonRT = button->GetComponent<engine::UI::RectTransform>();
    View<GoalFilterView>::Init();
}

void GoalFilterView::SetGoalButtonPos(engine::Vector2 _Position) {
    const engine::Vector3 position(_Position.x, _Position.y, 0.0f);
    if (engine::UI::RectTransform* rect = m_GoalButtonRT.Get()) rect->GetTransform()->SetPosition(position);
    if (engine::UI::RectTransform* rect = m_GoalHoleRT.Get()) rect->GetTransform()->SetPosition(position);
}

void GoalFilterView::SetGoalButtonCallBack(engine::UI::Button::ButtonClickedEvent _OnClick) {
    // Replaces the whole click event, so callbacks from an earlier goal do not stay attached.
    if (engine::UI::Button* button = m_GoalButton.Get()) button->SetOnClick(std::move(_OnClick));
}

void GoalFilterView::SetTutoArrowPosRotaAndSize(engine::Vector2 _Position, float _Rota, engine::Vector2 _Size) {
    engine::UI::RectTransform* arrow = m_TutoArrow.Get();
    if (!arrow) return;
    // This position is local to the arrow's parent, unlike the one in SetGoalButtonPos, so the
    // same numbers can land elsewhere.
    arrow->GetTransform()->SetLocalPosition(engine::Vector3(_Position.x, _Position.y, 0.0f));
    arrow->SetSizeDelta(_Size);
    arrow->SetLocalEulerAngles(engine::Vector3(0.0f, 0.0f, _Rota));
}

void GoalFilterView::SetGoalButtonSize(engine::Vector2 _Size) {
    // One size for both, matching their shared position.
    if (engine::UI::RectTransform* rect = m_GoalHoleRT.Get()) rect->SetSizeDelta(_Size);
    if (engine::UI::RectTransform* rect = m_GoalButtonRT.Get()) rect->SetSizeDelta(_Size);
}

OUTPOST_REGISTER_COMPONENT(GoalFilterView)
