#pragma once

#include <cstdint>

#include "engine/AnimationCurve.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/UI/RectTransform.h"
#include "ui/Views/View.h"

// The animated hand that teaches the joystick at the start of play: it draws a figure of
// eight (two circles side by side) on the game clock until the display time is over, then
// hides the screen.
class TutorialJoystickView : public View<TutorialJoystickView> {
public:
    engine::Ref<engine::UI::RectTransform> m_Hand;
    engine::AnimationCurve m_Curve;  // kept for the designers; the path does not use it
    float m_MoveDuration = 4.0f;     // seconds for one figure of eight
    float m_CenterExtent = 120.0f;   // horizontal distance of each circle's centre from the middle
    float m_Radius = 120.0f;
    int32_t m_DisplayDuration = 8;   // seconds

    void Show() override;
    void Hide() override;
    bool IsAnimating() const { return m_Animation.IsRunning(); }

    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    engine::Routine HandAnimation();
    void PlaceHand(int32_t _Arc, float _Progress);

    engine::RoutineHandle m_Animation;
};
