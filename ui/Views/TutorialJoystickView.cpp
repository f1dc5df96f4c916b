/*
 * Moves the hand along a figure of eight made of four half circles. Show starts the routine, which
 * advances a progress along the current arc and has PlaceHand turn it into a position. The routine
 * ends by hiding the screen, and a Hide from elsewhere stops it.
 */
#include "ui/Views/TutorialJoystickView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Mathf.h"
#include "engine/Time.h"
#include "engine/TypeRegistration.h"

OUTPOST_REGISTER_COMPONENT(TutorialJoystickView)

namespace {
constexpr float c_Pi = std::numbers::pi_v<float>;
// One arc of the figure of eight: centre side (-1 left, +1 right) and its angles.
struct Arc {
    float side;
    float from;
    float to;
};
// Over the left circle, under the right one (left to right), over the right circle and
// under the left one (right to left).
constexpr Arc c_Arcs[4] = {{-1.0f, c_Pi, 0.0f}, {1.0f, c_Pi, 2.0f * c_Pi}, {1.0f, 0.0f, c_Pi}, {-1.0f, 2.0f * c_Pi, c_Pi}};
}  // namespace

void TutorialJoystickView::Show() {
    View::Show();
    // A repeated show starts again from the first arc with a full display time.
    if (m_Animation.IsRunning()) StopRoutine(m_Animation);
    m_Animation = StartRoutine(HandAnimation());
}

void TutorialJoystickView::Hide() {
    View::Hide();
    if (m_Animation.IsRunning()) StopRoutine(m_Animation);
    m_Animation.Reset();
}

void TutorialJoystickView::PlaceHand(int32_t _Arc, float _Progress) {
    if (!m_Hand) return;
    const Arc& arc = c_Arcs[_Arc];
    const float angle = engine::Mathf::Lerp(arc.from, arc.to, std::clamp(_Progress, 0.0f, 1.0f));
    // With the default sizes, arc 0 goes from x = -240 to x = 0, where arc 1 starts. Arcs 0 and 1
    // meet there only while the radius equals the centre extent.
    const engine::Vector2 centre(arc.side * m_CenterExtent, 0.0f);
    m_Hand->SetAnchoredPosition(centre + engine::Vector2(std::cos(angle), std::sin(angle)) * m_Radius);
}

engine::Routine TutorialJoystickView::HandAnimation() {
    const float quarter = m_MoveDuration / 4.0f;
    float shown = 0.0f;  // game time since the hand appeared
    int32_t arc = 0;
    float progress = 0.0f;
    if (shown >= static_cast<float>(m_DisplayDuration)) {
        Hide();
        co_return;
    }
    PlaceHand(arc, progress);
    while (true) {
        co_await engine::NextFrame();
        const float dt = engine::Time::DeltaTime();
        // A duration of zero or less completes one arc per frame instead of dividing by it.
        const float step = quarter > 0.0f ? dt / quarter : 1.0f;
        shown += dt;
        if (progress >= 1.0f) {
            arc = (arc + 1) % 4;
            progress = step;
            // The time is checked only when a figure is complete: at 4 s per figure, a display
            // time of 5 hides the hand after about 8 s.
            if (arc == 0 && shown >= static_cast<float>(m_DisplayDuration)) {
                Hide();
                co_return;
            }
        } else {
            progress += step;
        }
        PlaceHand(arc, progress);
    }
}

void TutorialJoystickView::Fields(engine::FieldVisitor& _Visitor) {
    View::Fields(_Visitor);
    _Visitor.Field("m_Hand", m_Hand);
    _Visitor.Field("m_Curve", m_Curve);
    _Visitor.Field("m_MoveDuration", m_MoveDuration);
    _Visitor.Field("m_CenterExtent", m_CenterExtent);
    _Visitor.Field("m_Radius", m_Radius);
    _Visitor.Field("m_DisplayDuration", m_DisplayDuration);
}
