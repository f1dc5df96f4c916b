#pragma once

#include <string>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Routine.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "ui/World/FollowCamera.h"

// The stat lines an upgrade raises over its element ("+10% speed", ...): one copy of the
// text template per line, risen one after the other. The template is used up by InitText.
class StatUpgradeUI : public FollowCamera {
public:
    // World units a line rises.
    static constexpr float c_RiseHeight = 3.0f;

    bool m_IgnoreRescale = false;
    engine::Vector3 m_UILocalPos{0.0f, 2.5f, 0.0f};
    engine::Vector2 m_UIOffset;
    engine::Ref<engine::UI::Text> m_UpgradeTMPro;
    float m_GoingUpDuration = 1.0f;
    float m_DelayBetweenText = 0.3f;
    float m_ScaleFactor = 1.3f;
    engine::AnimationCurve m_ScaleCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    engine::AnimationCurve m_MoveCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    std::vector<engine::Ref<engine::Transform>> m_TextRect;
    engine::Vector3 m_BaseScale = engine::Vector3::One();

    void InitText(const std::vector<std::string>& _Texts);
    // Rises each line in turn.
    void PlayUpgrade();

    void OnCameraZoomFactorChanged(float _ZoomFactor) override;
    void Awake() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    engine::Routine SequenceRoutine();
    engine::Routine RiseRoutine(engine::Ref<engine::Transform> _Text);
};
