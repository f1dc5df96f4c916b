/*
 * Declares a camera-following gauge with two independent controls, one for its opacity and one for
 * its fill.
 */
#pragma once

#include "engine/UI/CanvasGroup.h"
#include "engine/UI/Image.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "ui/World/FollowCamera.h"

// An enemy's life gauge over its head.
class LifeBar : public FollowCamera {
public:
    engine::Ref<engine::UI::CanvasGroup> m_CanvasGroup;
    engine::Ref<engine::UI::Image> m_LifeFill;
    engine::Vector3 m_CamLocalPos{0.0f, 2.0f, 0.0f};
    engine::Vector2 m_CamOffsets;

    // Opaque or transparent.
    void SetVisible(bool _IsVisible);
    // The value goes to the image unclamped, so callers pass a fraction from 0 to 1.
    void SetFillAmount(float _FillAmount);

    void Awake() override;
    void Fields(engine::FieldVisitor& _Visitor) override;
};
