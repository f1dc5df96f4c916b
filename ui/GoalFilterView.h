#pragma once

#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/UI/Button.h"
#include "engine/UI/RectTransform.h"
#include "engine/Vector2.h"
#include "ui/Views/View.h"

// A tutorial overlay that cuts a hole around a goal button and points an arrow at it.
class GoalFilterView : public View<GoalFilterView> {
public:
    // Designer-set.
    engine::Ref<engine::UI::RectTransform> m_TutoArrow;
    engine::Ref<engine::UI::RectTransform> m_GoalHoleRT;
    engine::Ref<engine::UI::Button> m_GoalButton;

    void Init() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

    // Moves the button and the hole to that world position (z 0).
    void SetGoalButtonPos(engine::Vector2 _Position);
    void SetGoalButtonCallBack(engine::UI::Button::ButtonClickedEvent _OnClick);
    void SetTutoArrowPosRotaAndSize(engine::Vector2 _Position, float _Rota, engine::Vector2 _Size);
    void SetGoalButtonSize(engine::Vector2 _Size);

private:
    engine::Ref<engine::UI::RectTransform> m_GoalButtonRT;
};
