#include "ui/World/TextEffect.h"

#include "engine/GameObject.h"
#include "engine/Mathf.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/TypeRegistration.h"

void TextEffect::Play() {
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

engine::Routine TextEffect::PlayRoutine() {
    engine::Transform* tr = GetTransform();
    engine::Vector3 start = tr->LocalPosition();
    engine::Vector3 scale = tr->LocalScale();
    engine::Color color = m_Text ? m_Text->GetColor() : engine::Color::White();
    float t = 0.0f;
    while (t < 1.0f) {
        t += m_Duration > 0.0f ? engine::Time::DeltaTime() / m_Duration : 1.0f;
        tr->SetLocalPosition(start + engine::Vector3::Up() * (m_Height * engine::Mathf::Clamp01(m_MoveCurve.Evaluate(t))));
        tr->SetLocalScale(scale * m_ScaleCurve.Evaluate(engine::Mathf::Clamp01(t)));
        if (engine::UI::Text* text = m_Text.Get()) {
            engine::Color c = color;
            c.a = color.a * engine::Mathf::Clamp01(m_AlphaCurve.Evaluate(t));
            text->SetColor(c);
        }
        co_await engine::NextFrame();
    }
    engine::Object::Destroy(GetGameObject());
}

void TextEffect::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_Text", m_Text);
    _Visitor.Field("m_Duration", m_Duration);
    _Visitor.Field("m_Height", m_Height);
    _Visitor.Field("m_MoveCurve", m_MoveCurve);
    _Visitor.Field("m_ScaleCurve", m_ScaleCurve);
    _Visitor.Field("m_AlphaCurve", m_AlphaCurve);
}

OUTPOST_REGISTER_COMPONENT(TextEffect)
