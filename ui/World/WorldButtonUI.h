#pragma once

#include "engine/Event.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/UI/Button.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/Vector3.h"
#include "ui/World/FollowCamera.h"

class Player;

// A tappable panel in the world, shown while the astronaut stands in its owner's zone. It
// fades in and out in a quarter of a second, grows with the camera zoom, ignores taps while
// the astronaut is blocked and raises onButton when tapped. Hidden at creation.
class WorldButtonUI : public FollowCamera {
public:
    // Seconds⁻¹ of the fades: a full fade takes 0.25 s.
    static constexpr float c_FadeSpeed = 4.0f;

    engine::Event<> onButton;

    engine::Ref<engine::UI::Canvas> m_Canvas;
    engine::Ref<engine::UI::CanvasGroup> m_CanvasGroup;
    engine::Ref<engine::UI::Button> m_Button;
    bool m_IsVisible = false;
    engine::Vector3 m_BaseScale = engine::Vector3::One();
    engine::Ref<Player> m_Player;

    // Fades in (at once when _Immediate); nothing when already visible.
    void Show(bool _Immediate);
    // Fades out (at once when _Immediate); nothing when already hidden.
    void Hide(bool _Immediate);
    bool IsVisible() const { return m_IsVisible; }

    // Called when a fade ends (or at once for an immediate show or hide).
    virtual void OnVisibilityChanged(bool _IsVisible);
    // The button's click.
    virtual void OnButtonTaped();

    void OnCameraZoomFactorChanged(float _ZoomFactor) override;
    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    void OnPlayerBlocked(bool _Blocked);
    void SetAlpha(float _Alpha);
    float Alpha() const;
    void SetGroupInteractable(bool _Interactable);
    engine::Routine FadeRoutine(bool _In);

    engine::RoutineHandle m_Fade;
    engine::Subscription m_PlayerBlocked;
    uint64_t m_Click = 0;
};
