#pragma once

#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/Image.h"
#include "ui/World/FollowCamera.h"

// The life gauge over an enemy: shown or hidden through its group's opacity, filled from 0
// to 1.
class LifeBar : public FollowCamera {
public:
    // Designer-set.
    engine::Ref<engine::UI::CanvasGroup> m_CanvasGroup;
    engine::Ref<engine::UI::Image> m_Fill;

    void SetVisible(bool _IsVisible);
    void SetFillAmount(float _FillAmount);
    bool IsVisible() const { return m_IsVisible; }
    float FillAmount() const { return m_FillAmount; }

    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    bool m_IsVisible = true;
    float m_FillAmount = 1.0f;
};
