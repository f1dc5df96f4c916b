/*
 * Plays a column of upgrade texts one at a time above an element. InitText must run first: it
 * clones the template once per line, keeps the hidden copies in m_TextRect and destroys the
 * template. PlayUpgrade then walks that list in a routine, and each line rises, grows and is put
 * back as it was, so the same lines can be played again.
 */
#include "ui/World/StatUpgradeUI.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Mathf.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/TypeRegistration.h"

void StatUpgradeUI::Awake() {
    FollowCamera::Awake();
    m_BaseScale = GetTransform()->LocalScale();
    Init(m_UILocalPos, m_UIOffset);
}

void StatUpgradeUI::InitText(const std::vector<std::string>& _Texts) {
    engine::UI::Text* original = m_UpgradeTMPro.Get();
    // The template is gone after the first successful call, so a second call ends here and adds no
    // lines.
    if (!original) {
        engine::Debug::LogWarning("[StatUpgradeUI] " + GetGameObject()->Name() + " has no text template left");
        return;
    }
    for (const std::string& value : _Texts) {
        engine::UI::Text* copy = engine::Instantiate(original, GetTransform());
        if (!copy) continue;
        copy->SetText(value);
        // Copies stay hidden until their turn in RiseRoutine.
        copy->GetGameObject()->SetActive(false);
        m_TextRect.emplace_back(copy->GetTransform());
    }
    engine::Object::Destroy(original->GetGameObject());
    m_UpgradeTMPro = nullptr;
}

void StatUpgradeUI::PlayUpgrade() { StartRoutine(SequenceRoutine()); }

engine::Routine StatUpgradeUI::SequenceRoutine() {
    for (size_t i = 0; i < m_TextRect.size(); ++i) {
        // Waits for the whole rise before the pause, so lines never overlap within one sequence.
        // With the default times a line starts about 1.3 seconds after the one before.
        co_await RiseRoutine(m_TextRect[i]);
        co_await engine::WaitForSeconds(m_DelayBetweenText);
    }
}

engine::Routine StatUpgradeUI::RiseRoutine(engine::Ref<engine::Transform> _Text) {
    engine::Transform* tr = _Text.Get();
    if (!tr) co_return;
    tr->GetGameObject()->SetActive(true);
    const engine::Vector3 start = tr->Position();
    const engine::Vector3 end = start + engine::Vector3::Up() * c_RiseHeight;
    float t = 0.0f;
    while (t < 1.0f) {
        // A duration of zero or less finishes in one step and avoids the division. The last step
        // can carry t past 1, so the curve results are clamped below.
        t += m_GoingUpDuration > 0.0f ? engine::Time::DeltaTime() / m_GoingUpDuration : 1.0f;
        // The line may have been destroyed while the routine was suspended, so the reference is
        // read again after each wait.
        if (!(tr = _Text.Get())) co_return;
        tr->SetPosition(engine::Vector3::Lerp(start, end, engine::Mathf::Clamp01(m_MoveCurve.Evaluate(t))));
        // Blends from 1 to m_ScaleFactor: with 1.3 and a curve value of 0.5 the scale is 1.15.
        tr->SetLocalScale(engine::Vector3::One() *
                          (1.0f + (m_ScaleFactor - 1.0f) * engine::Mathf::Clamp01(m_ScaleCurve.Evaluate(t))));
        co_await engine::NextFrame();
    }
    if (!(tr = _Text.Get())) co_return;
    tr->GetGameObject()->SetActive(false);
    // Back to the starting place and size, or the next play would start from the raised position.
    tr->SetPosition(start);
    tr->SetLocalScale(engine::Vector3::One());
}

void StatUpgradeUI::OnCameraZoomFactorChanged(float _ZoomFactor) {
    FollowCamera::OnCameraZoomFactorChanged(_ZoomFactor);
    if (!m_IgnoreRescale) GetTransform()->SetLocalScale(m_BaseScale * _ZoomFactor);
}

void StatUpgradeUI::Fields(engine::FieldVisitor& _Visitor) {
    FollowCamera::Fields(_Visitor);
    _Visitor.Field("m_IgnoreRescale", m_IgnoreRescale);
    _Visitor.Field("m_UILocalPos", m_UILocalPos);
    _Visitor.Field("m_UIOffset", m_UIOffset);
    _Visitor.Field("m_UpgradeTMPro", m_UpgradeTMPro);
    _Visitor.Field("m_GoingUpDuration", m_GoingUpDuration);
    _Visitor.Field("m_DelayBetweenText", m_DelayBetweenText);
    _Visitor.Field("m_ScaleFactor", m_ScaleFactor);
    _Visitor.Field("m_ScaleCurve", m_ScaleCurve);
    _Visitor.Field("m_MoveCurve", m_MoveCurve);
}

OUTPOST_REGISTER_COMPONENT(StatUpgradeUI)
