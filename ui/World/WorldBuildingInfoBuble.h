#pragma once

#include <string>

#include "engine/Routine.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/Text.h"
#include "engine/Vector3.h"
#include "ui/World/FollowCamera.h"

// An info bubble over a building: a text that fades in and out in 0.2 s and grows with the
// camera zoom. Transparent at creation.
class WorldBuildingInfoBuble : public FollowCamera {
public:
    static constexpr float c_FadeDuration = 0.2f;

    engine::Ref<engine::UI::Text> m_InfoText;
    engine::Ref<engine::UI::CanvasGroup> m_Group;
    engine::Vector3 m_BaseScale = engine::Vector3::One();

    void SetText(const std::string& _Text);
    // Fades from transparent to opaque (whatever the alpha now).
    void Show();
    // Fades from opaque to transparent (whatever the alpha now).
    void Hide();

    void OnCameraZoomFactorChanged(float _ZoomFactor) override;
    void Awake() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    engine::Routine FadeRoutine(float _From, float _To);
    engine::RoutineHandle m_Fade;
};
