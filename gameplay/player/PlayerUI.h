/*
 * Declares the widget as two like halves, life and bag, each with its own canvas group, visible
 * flag, timer and routine handle, so one can show or fade while the other rests. Other code pushes
 * changes in through the public setters, while Update, the game phase listener and the camera zoom
 * callback act on the same fields.
 */
#pragma once

#include <cstdint>

#include "engine/Event.h"
#include "engine/FieldVisitor.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/Image.h"
#include "engine/UI/Text.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "framework/Flow/GamePhase.h"
#include "ui/World/FollowCamera.h"

// The astronaut's overhead widget: a life bar that shows while life changes and a bag
// counter that shows after each bag change; each fades out after its delay, except a full
// bag, which stays on screen.
class PlayerUI : public FollowCamera {
public:
    float m_DisplayDuration = 0.25f;
    engine::Ref<engine::UI::CanvasGroup> m_LifeCanvasGroup;
    engine::Ref<engine::UI::Image> m_LifeFill;
    float m_LifeDelay = 2.0f;
    engine::Ref<engine::UI::CanvasGroup> m_BagCanvasGroup;
    engine::Ref<engine::UI::Text> m_BagCounterText;
    engine::Ref<engine::GameObject> m_BagFullAlertGo;
    float m_BagDelay = 2.0f;
    engine::Vector3 m_CamLocalPos{0.0f, 2.6f, 0.0f};
    engine::Vector2 m_CamOffsets{0.0f, 0.0f};

    bool m_IsEnding = false;
    bool m_IsLifeVisible = false;
    float m_LifeVisibleTime = 0.0f;
    bool m_IsBagVisible = false;
    bool m_IsBagMax = false;
    float m_BagVisibleTime = 0.0f;
    engine::Vector3 m_BaseScale = engine::Vector3::One();

    void SetLifeVisible();
    void SetLifeFillAmount(float _FillAmount);
    void SetBagVisible();
    // The infinite and full states come in as their own flags beside the two amounts.
    void SetBagCounter(int32_t _Amount, int32_t _MaxAmount, bool _IsInfinite, bool _IsMax);
    void OnCameraZoomFactorChanged(float _ZoomFactor) override;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    void OnGamePhaseChanged(GamePhase _Old, GamePhase _New);
    // The group reference is taken by value, so the coroutine frame keeps its own copy across
    // every suspension; a reference parameter could dangle once the caller returns.
    engine::Routine SetVisibleCoroutine(engine::Ref<engine::UI::CanvasGroup> _Group, bool _Visible);
    static void Hide(engine::UI::CanvasGroup* _Group);

    // One handle per group, so that a fade of one can be told apart from a fade of the other.
    engine::RoutineHandle m_LifeCoroutine;
    engine::RoutineHandle m_BagCoroutine;
    engine::Subscription m_PhaseListener;
};
