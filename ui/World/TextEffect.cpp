/*
 * Animates a one-shot floating text and destroys its object at the end. The Play overloads chain
 * from colour to value to the plain start, so the text is fully set before the routine begins.
 * Each frame the routine writes the offset the camera-following base works with, the scale and the
 * alpha, using the zoom factor that OnCameraZoomFactorChanged keeps current.
 */
#include "ui/World/TextEffect.h"

#include "engine/GameObject.h"
#include "engine/Mathf.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/TypeRegistration.h"

void TextEffect::Play() {
    // A second call doesn't restart the animation. The flag is never cleared, as the object is
    // destroyed when the run ends.
    if (m_Playing) return;
    m_Playing = true;
    StartRoutine(PlayRoutine());
}

void TextEffect::Play(const std::string& _Value) {
    if (engine::UI::Text* text = m_Text.Get()) text->SetText(_Value);
    Play();
}

void TextEffect::Play(const std::string& _Value, const engine::Color& _Color) {
    if (engine::UI::Text* text = m_Text.Get()) text->SetColor(_Color);
    Play(_Value);
}

void TextEffect::OnCameraZoomFactorChanged(float _ZoomFactor) {
    FollowCamera::OnCameraZoomFactorChanged(_ZoomFactor);
    m_CameraZoomFactor = _ZoomFactor;
}

engine::Routine TextEffect::PlayRoutine() {
    engine::Transform* tr = GetTransform();
    // Anchors at the local position the text has now, so it must be placed before it is played.
    Init(tr->LocalPosition(), m_Offsets);
    m_CameraZoomFactor = CurrentZoomFactor();
    const engine::Vector3 baseScale = tr->LocalScale();
    // Taken once so that each frame changes only the alpha and keeps the chosen colour.
    const engine::Color color = m_Text ? m_Text->GetColor() : engine::Color::White();
    float t = 0.0f;
    while (t < 1.0f) {
        t += m_Duration > 0.0f ? engine::Time::DeltaTime() / m_Duration : 1.0f;
        // With the defaults, a curve value of 0.5 lifts the text by 0.75 over its base offset.
        m_UIOffsets.y = m_Offsets.y + m_Height * engine::Mathf::Clamp01(m_HeightCurve.Evaluate(t));
        // The curve maps to 0.01 up to 1, so the scale factor never reaches zero; a curve value of
        // 0.5 gives 0.505.
        tr->SetLocalScale(baseScale * ((0.01f + 0.99f * engine::Mathf::Clamp01(m_SizeCurve.Evaluate(t))) *
                                       m_CameraZoomFactor));
        if (engine::UI::Text* text = m_Text.Get()) {
            engine::Color c = color;
            c.a = engine::Mathf::Clamp01(m_AlphaCurve.Evaluate(t));
            text->SetColor(c);
        }
        co_await engine::NextFrame();
    }
    engine::Object::Destroy(GetGameObject());
}

void TextEffect::Fields(engine::FieldVisitor& _Visitor) {
    FollowCamera::Fields(_Visitor);
    _Visitor.Field("m_Text", m_Text);
    _Visitor.Field("m_Offsets", m_Offsets);
    _Visitor.Field("m_Duration", m_Duration);
    _Visitor.Field("m_Height", m_Height);
    _Visitor.Field("m_HeightCurve", m_HeightCurve);
    _Visitor.Field("m_SizeCurve", m_SizeCurve);
    _Visitor.Field("m_AlphaCurve", m_AlphaCurve);
}

OUTPOST_REGISTER_COMPONENT(TextEffect)
