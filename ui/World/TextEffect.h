#pragma once

#include <string>

#include "engine/AnimationCurve.h"
#include "engine/Color.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/UI/Text.h"
#include "engine/Vector2.h"
#include "ui/World/FollowCamera.h"

// A floating text created as a child of a world object: once played it rises along the
// camera's up axis, grows and fades by its curves over its duration, then destroys itself.
// It keeps the zoom factor of the moment it started unless the zoom changes meanwhile.
class TextEffect : public FollowCamera {
public:
    engine::Ref<engine::UI::Text> m_Text;
    engine::Vector2 m_Offsets;
    float m_Duration = 1.0f;
    float m_Height = 1.5f;
    engine::AnimationCurve m_HeightCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    engine::AnimationCurve m_SizeCurve = engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 1.0f);
    engine::AnimationCurve m_AlphaCurve = engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
    float m_CameraZoomFactor = 1.0f;

    // With the template's own text.
    void Play();
    void Play(const std::string& _Value);
    void Play(const std::string& _Value, const engine::Color& _Color);
    bool IsPlaying() const { return m_Playing; }

    void OnCameraZoomFactorChanged(float _ZoomFactor) override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    engine::Routine PlayRoutine();
    bool m_Playing = false;
};
