#pragma once

#include <cstdint>
#include <functional>

#include "engine/AnimationCurve.h"
#include "engine/Event.h"
#include "engine/FieldVisitor.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/Vector3.h"
#include "engine/rendering/Camera.h"
#include "framework/Flow/GamePhase.h"
#include "framework/Singleton/SingletonMB.h"

class FSMManager;
class Level;
class Player;
class ProgressionView;

// The game camera. After every frame it places itself by the current phase: following the
// astronaut in play, easing towards the spaceship during the launch, looking down the
// planet map in META_VIEW. It owns every timed camera move: the opening move from the
// spaceship to the astronaut, the pans missions ask for, the zoom the HUD toggles, the
// combat zoom, the desk view and the planet-map scroll.
class MainCamera : public SingletonMB<MainCamera> {
public:
    using Callback = std::function<void()>;

    // Designer-set.
    engine::Ref<engine::Camera> m_Camera;
    engine::Ref<engine::Camera> m_OverlayCamera;
    float m_StartTransitionDuration = 2.0f;
    engine::AnimationCurve m_StartTransitionCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    engine::AnimationCurve m_ZoomCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    engine::Vector3 m_InGameOffset{0.0f, 14.0f, -9.0f};
    engine::Vector3 m_InGameRot{55.0f, 0.0f, 0.0f};
    float m_InGameFOV = 40.0f;
    float m_CombatZoomDuration = 0.6f;
    float m_CombatZoomFactor = 1.3f;
    engine::Vector3 m_DeskOffset{0.0f, 6.0f, -6.0f};
    engine::Vector3 m_DeskRot{35.0f, 0.0f, 0.0f};
    float m_DeskDuration = 0.5f;
    engine::AnimationCurve m_DeskCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    engine::Vector3 m_LaunchOffset{0.0f, 20.0f, -18.0f};
    engine::Vector3 m_LaunchRot{40.0f, 0.0f, 0.0f};
    float m_MaxYValue = 30.0f;
    float m_LaunchFOV = 50.0f;
    engine::Vector3 m_MetaOffset{0.0f, 40.0f, -20.0f};
    engine::Vector3 m_MetaRot{70.0f, 0.0f, 0.0f};
    float m_MetaFOV = 45.0f;
    engine::TemplateRef<> m_MetaBackPrefab;
    float m_MetaBackHeight = -5.0f;

    // Run-time; other classes read m_ZoomStatus, m_ZoomOffsetMultiplier and m_Camera.
    engine::Ref<Level> m_Level;
    engine::Ref<engine::Transform> m_GoalTr;
    engine::Vector3 m_CamOffset;
    engine::Vector3 m_CamRot;
    float m_ZoomOffsetMultiplier = 1.0f;
    float m_CombatOffsetMultiplier = 1.0f;
    bool m_ZoomStatus = true;
    bool m_IsZooming = false;
    bool m_IsInCombatMode = false;
    bool m_IsUpgradeCam = false;
    bool m_IsInTransition = false;
    engine::Vector3 m_Target;
    float m_MetaScrollZ = 0.0f;
    engine::Ref<engine::GameObject> m_MetaBack;

    // Raised by ZoomOut (false) and ZoomIn (true) when they start a zoom.
    engine::Event<bool> onZoomStatusChanged;
    // Raised by ToggleZoom with the status after the call.
    engine::Event<bool> onZoomButtonUsed;
    // Raised at every zoom step and once more with the final factor.
    engine::Event<float> onZoomFactorChanged;

    // The owner name under which camera moves hold the astronaut.
    static constexpr const char* c_PanBlockOwner = "MainCamera.Pan";
    static constexpr const char* c_TransitionBlockOwner = "MainCamera.Transition";

    void ToggleZoom(Callback _OnEnded);
    void ZoomOut(Callback _OnEnded);
    void ZoomIn(Callback _OnEnded);
    void PlayZoom(float _ZoomDuration, float _ToZoomFactor, Callback _OnEnded);
    bool GetZoomStatus() const { return m_ZoomStatus; }
    float GetZoomFactor() const { return m_ZoomOffsetMultiplier; }
    void EnableCombatMode(bool _Enable);
    void SetDeskCam(bool _Enable);
    void PlayPan(engine::Transform* _OriginTr, engine::Transform* _TargetTr, float _StartDelay, float _EndDelay,
                 float _Duration, Callback _OnEnded);
    void PlayMetaScrolling(float _FromZ, float _ToZ, float _StartDelay, float _Duration, engine::AnimationCurve _Curve,
                           Callback _OnEnded);

    // The point the camera follows in START_TRANSITION and GAME.
    const engine::Vector3& Target() const { return m_Target; }
    bool IsInTransition() const { return m_IsInTransition; }
    // The rendering camera's transform (where the camera sits).
    engine::Transform* CameraTransform() const { return GetTransform(); }

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    void OnGamePhaseChanged(GamePhase _Old, GamePhase _New);
    void SetCamerasEnabled(bool _Enabled);
    bool IsInStoryTelling() const;
    engine::Vector3 SpaceshipPosition() const;

    engine::Routine InitRoutine();
    engine::Routine TransitionRoutine(engine::Vector3 _Start, engine::Vector3 _End, float _StartDelay, float _EndDelay,
                                      float _Duration, Callback _OnEnded);
    engine::Routine PanRoutine(engine::Vector3 _Origin, engine::Vector3 _Target, float _StartDelay, float _EndDelay,
                               float _Duration, Callback _OnEnded);
    engine::Routine ZoomRoutine(float _Duration, float _To, Callback _OnEnded);
    engine::Routine CombatRoutine(bool _Enable);
    engine::Routine DeskRoutine(bool _Enable);
    engine::Routine MetaScrollRoutine(float _From, float _To, float _StartDelay, float _Duration,
                                      engine::AnimationCurve _Curve, Callback _OnEnded);

    engine::Ref<Player> m_Player;
    engine::Ref<FSMManager> m_FSMManager;
    engine::Ref<ProgressionView> m_ProgressionView;
    engine::RoutineHandle m_DeskRoutine;
    engine::Subscription m_PhaseListener;
};
