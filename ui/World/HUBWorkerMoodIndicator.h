/*
 * Declares a camera-following mood bubble whose text, icon and visibility are driven by calls from
 * outside, while zoom changes rescale the whole indicator.
 */
#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/UI/Image.h"
#include "engine/UI/Text.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "ui/World/FollowCamera.h"

// A worker's mood bubble: an already localised text with an icon, hidden until set.
class HUBWorkerMoodIndicator : public FollowCamera {
public:
    // The object switched on and off; the component's own object stays active, so it goes on
    // following the camera.
    engine::Ref<engine::GameObject> m_Mood;
    engine::Ref<engine::UI::Text> m_MoodText;
    engine::Ref<engine::UI::Image> m_MoodIcon;
    engine::Vector3 m_CamLocalPos{0.0f, 2.2f, 0.0f};
    engine::Vector2 m_CamOffsets;
    // Overwritten in Awake with the transform's local scale, so it isn't among the visited fields.
    engine::Vector3 m_BaseScale = engine::Vector3::One();

    void SetMood(const std::string& _Text, engine::Sprite* _Icon);
    void HideMood();
    bool IsMoodShown() const;

    void OnCameraZoomFactorChanged(float _ZoomFactor) override;
    void Awake() override;
    void Start() override;
    void Fields(engine::FieldVisitor& _Visitor) override;
};
