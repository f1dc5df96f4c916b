#pragma once

#include "engine/Behaviour.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Sprite.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/Vector3.h"

namespace CustomPackages {

// One screen-edge indicator of a world target: its rectangle on the canvas, its opacity
// (a canvas group) and an icon that stays upright while the marker turns toward the target.
class ScreenMarker : public engine::Behaviour {
public:
    // Designer-set; the rectangle and group default to the marker's own.
    engine::Ref<engine::UI::RectTransform> m_RectTransform;
    engine::Ref<engine::UI::CanvasGroup> m_CanvasGroup;
    engine::Ref<engine::UI::RectTransform> m_PictoTr;
    engine::Ref<engine::UI::Image> m_PictoIcon;

    // Shown or fading in.
    bool m_IsActive = false;
    engine::RoutineHandle m_FadeRoutine;
    // The target's world position.
    engine::Vector3 m_TargetPos;

    // Sets the target position, fully transparent.
    void Init(engine::Vector3 _TargetPos);
    // Nothing when already shown (hidden); otherwise stops a running fade and fades to
    // opacity 1 (0) over the time.
    void Show(float _Duration);
    void Hide(float _Duration);
    void Refresh(engine::Vector3 _TargetPos) { m_TargetPos = _TargetPos; }
    engine::Vector3 TargetPos() const { return m_TargetPos; }
    bool IsActive() const { return m_IsActive; }
    void SetPictoIcon(engine::Sprite* _Sprite);
    float Alpha() const;

    void Awake() override;
    // A fade cut short by the marker going inactive ends at its target opacity.
    void OnDisable() override;
    void Fields(engine::FieldVisitor& _Visitor) override {
        _Visitor.Field("m_RectTransform", m_RectTransform);
        _Visitor.Field("m_CanvasGroup", m_CanvasGroup);
        _Visitor.Field("m_PictoTr", m_PictoTr);
        _Visitor.Field("m_PictoIcon", m_PictoIcon);
    }

private:
    void FadeTo(float _Alpha, float _Duration);
    engine::Routine Fade(float _Target, float _Duration);
    void SetAlpha(float _Alpha);

    bool m_Fading = false;
    float m_FadeTarget = 0.0f;
};

}  // namespace CustomPackages
