/*
 * Moves the camera through the game's phases by splitting the work in two. Routines ease a few
 * shared values over time (the target point, the offset and rotation, the zoom and combat
 * multipliers, the meta scroll), and LateUpdate turns them into a position, a rotation and a field
 * of view for the current phase. Phase changes start the initialisation and the opening move,
 * whose end switches the game to GAME; the public calls start the other routines. While a
 * transition runs, m_IsInTransition stops LateUpdate from replacing the target with the
 * astronaut's position.
 */
#include "gameplay/player/MainCamera.h"

#include <string>
#include <utility>

#include "engine/Instantiate.h"
#include "engine/Mathf.h"
#include "engine/Quaternion.h"
#include "engine/Time.h"
#include "engine/TypeRegistration.h"
#include "framework/Flow/FSMManager.h"
#include "gameplay/missions/Level.h"
#include "gameplay/missions/StoryTellingManager.h"
#include "gameplay/player/Player.h"
#include "ui/Views/ProgressionView.h"

using engine::Vector3;

namespace {

// One eased step: advances the fraction by the frame time over the duration and answers
// the curve's weight, clamped to 0..1. A duration of zero or less finishes at once.
float EasedStep(float& _T, float _Duration, const engine::AnimationCurve& _Curve) {
    // The fraction itself stays unclamped so that the loops can test it against 1; only the weight
    // is clamped. With 0.02 s frames and a duration of 0.5 s, each call adds 0.04.
    _T = _Duration > 0.0f ? _T + engine::Time::DeltaTime() / _Duration : 1.0f;
    return engine::Mathf::Clamp01(_Curve.Evaluate(_T));
}

}  // namespace

void MainCamera::Awake() {
    m_Player = SingletonMB<Player>::Instance();
    m_FSMManager = SingletonMB<FSMManager>::Instance();
    m_ProgressionView = SingletonMB<ProgressionView>::Instance();
    m_CamOffset = m_InGameOffset;
    m_CamRot = m_InGameRot;
    // The cameras stay off until InitRoutine has placed the view for a level.
    SetCamerasEnabled(false);
    m_PhaseListener = FSMManager::onGamePhaseChanged.Subscribe(
        [this](GamePhase _Old, GamePhase _New) { OnGamePhaseChanged(_Old, _New); });
}

void MainCamera::OnDestroy() {
    // The event is static and its listener captures this object, so the listener must be gone
    // before the object is.
    m_PhaseListener.Unsubscribe();
    SingletonMB<MainCamera>::OnDestroy();
}

void MainCamera::SetCamerasEnabled(bool _Enabled) {
    if (m_Camera) m_Camera->SetEnabled(_Enabled);
    if (m_OverlayCamera) m_OverlayCamera->SetEnabled(_Enabled);
}

bool MainCamera::IsInStoryTelling() const {
    StoryTellingManager* story = SingletonMB<StoryTellingManager>::Instance();
    return story && story->IsInStoryTelling();
}

Vector3 MainCamera::SpaceshipPosition() const {
    return m_GoalTr ? m_GoalTr->Position() : Vector3::Zero();
}

// Leaving LOADING for play starts the initialisation, and entering START_TRANSITION from whatever
// phase starts the opening move. A change from LOADING to START_TRANSITION therefore starts both,
// in that order.
void MainCamera::OnGamePhaseChanged(GamePhase _Old, GamePhase _New) {
    if (_Old == GamePhase::LOADING && (_New == GamePhase::START_TRANSITION || _New == GamePhase::GAME))
        StartRoutine(InitRoutine());
    if (_New == GamePhase::START_TRANSITION) {
        // Coming from the main menu the level was not fetched by the initialisation.
        if (!m_Level) {
            m_Level = SingletonMB<Level>::Instance();
            m_GoalTr = m_Level ? m_Level->m_SpaceshipTr.Get() : nullptr;
        }
        // A level without a player spot ends its opening move on the astronaut itself.
        Vector3 end = SpaceshipPosition();
        if (m_Level && m_Level->m_PlayerSpot)
            end = m_Level->m_PlayerSpot->Position();
        else if (Player* player = m_Player.Get())
            end = player->GetTransform()->Position();
        // The move rests 0.5 s at each end around its designer-set duration, and its callback is
        // what starts the GAME phase.
        StartRoutine(TransitionRoutine(SpaceshipPosition(), end, 0.5f, 0.5f, m_StartTransitionDuration, [this] {
            if (FSMManager* fsm = m_FSMManager.Get()) fsm->ChangePhase(GamePhase::GAME);
        }));
    }
    if (_New == GamePhase::META_VIEW && m_MetaBackPrefab)
        m_MetaBack = engine::Instantiate(m_MetaBackPrefab, GetTransform()->Position(), engine::Quaternion::Identity());
}

engine::Routine MainCamera::InitRoutine() {
    m_CamRot = m_InGameRot;
    m_CamOffset = m_InGameOffset;
    m_ZoomStatus = true;
    m_ZoomOffsetMultiplier = 1.0f;
    m_CombatOffsetMultiplier = 1.0f;
    m_IsInCombatMode = false;
    m_Level = SingletonMB<Level>::Instance();
    m_GoalTr = m_Level ? m_Level->m_SpaceshipTr.Get() : nullptr;
    m_Target = SpaceshipPosition();
    GetTransform()->SetPositionAndRotation(m_Target + m_CamOffset, engine::Quaternion::Euler(m_CamRot));
    // The transform is placed a frame before the cameras are switched on, so that the first
    // picture is taken from the new position.
    co_await engine::NextFrame();
    SetCamerasEnabled(true);
}

engine::Routine MainCamera::TransitionRoutine(Vector3 _Start, Vector3 _End, float _StartDelay, float _EndDelay,
                                              float _Duration, Callback _OnEnded) {
    // Raised before the waits below, so that LateUpdate holds the view on _Start during a dialog
    // and the start delay instead of following the astronaut.
    m_IsInTransition = true;
    m_Target = _Start;
    // The end of a story dialog frees the astronaut; the move holds it again until it ends,
    // under its own name, so that it releases only what it took.
    bool heldAstronaut = false;
    if (IsInStoryTelling()) {
        co_await engine::WaitWhile(this, &MainCamera::IsInStoryTelling);
        if (Player* player = m_Player.Get()) {
            player->SetBlocked(true, true, c_TransitionBlockOwner);
            heldAstronaut = true;
        }
    }
    co_await engine::WaitForSeconds(_StartDelay);
    float t = 0.0f;
    do {
        float w = EasedStep(t, _Duration, m_StartTransitionCurve);
        // The last pass runs with t at 1 or more, so the curve's end value decides where the move
        // lands: a value of 1 there puts the target on _End.
        m_Target = _Start + (_End - _Start) * w;
        co_await engine::NextFrame();
    } while (t < 1.0f);
    co_await engine::WaitForSeconds(_EndDelay);
    // Cleared only after the end delay, so that the view rests at the end point before LateUpdate
    // goes back to the astronaut.
    m_IsInTransition = false;
    if (heldAstronaut) {
        if (Player* player = m_Player.Get()) player->SetBlocked(false, true, c_TransitionBlockOwner);
    }
    if (_OnEnded) _OnEnded();
}

// Wraps the transition in a hold on the astronaut that lasts for the whole pan, delays included.
// The owner name differs from the transition's, so a release inside the nested move leaves this
// hold in place. No callback is passed inward; _OnEnded runs here, after the hold is released.
engine::Routine MainCamera::PanRoutine(Vector3 _Origin, Vector3 _Target, float _StartDelay, float _EndDelay,
                                       float _Duration, Callback _OnEnded) {
    if (Player* player = m_Player.Get()) player->SetBlocked(true, true, c_PanBlockOwner);
    co_await TransitionRoutine(_Origin, _Target, _StartDelay, _EndDelay, _Duration, nullptr);
    if (Player* player = m_Player.Get()) player->SetBlocked(false, true, c_PanBlockOwner);
    if (_OnEnded) _OnEnded();
}

// Starts from the multiplier in force, so a zoom continues from where the last one ended. Going
// from 1 to 3, a weight of 0.5 gives 2. While it runs, m_IsZooming makes ZoomIn and ZoomOut refuse
// to start another.
engine::Routine MainCamera::ZoomRoutine(float _Duration, float _To, Callback _OnEnded) {
    m_IsZooming = true;
    float from = m_ZoomOffsetMultiplier;
    float t = 0.0f;
    do {
        float w = EasedStep(t, _Duration, m_ZoomCurve);
        m_ZoomOffsetMultiplier = from + (_To - from) * w;
        onZoomFactorChanged.Invoke(m_ZoomOffsetMultiplier);
        co_await engine::NextFrame();
    } while (t < 1.0f);
    // Sets the exact end value, whatever weight the curve ended on, and listeners hear of it
    // before the callback runs.
    m_ZoomOffsetMultiplier = _To;
    onZoomFactorChanged.Invoke(m_ZoomOffsetMultiplier);
    // Cleared before the callback, so that the callback can itself start ZoomIn or ZoomOut.
    m_IsZooming = false;
    if (_OnEnded) _OnEnded();
}

// Eases a multiplier of its own, leaving the zoom's value untouched, though both use m_ZoomCurve.
// With a factor of 1.5, entering combat goes from 1 to 1.5 and leaving it from 1.5 to 1.
engine::Routine MainCamera::CombatRoutine(bool _Enable) {
    float from = _Enable ? 1.0f : m_CombatZoomFactor;
    float to = _Enable ? m_CombatZoomFactor : 1.0f;
    float t = 0.0f;
    do {
        float w = EasedStep(t, m_CombatZoomDuration, m_ZoomCurve);
        m_CombatOffsetMultiplier = from + (to - from) * w;
        co_await engine::NextFrame();
    } while (t < 1.0f);
    m_CombatOffsetMultiplier = to;
}

// Starts from the offset and rotation in force, so that reversing halfway sets out from the
// present view without a jump. The rotation is eased as plain angles per axis: from 350 to 10
// degrees it passes through 180, not across 0.
engine::Routine MainCamera::DeskRoutine(bool _Enable) {
    Vector3 fromOffset = m_CamOffset;
    Vector3 fromRot = m_CamRot;
    Vector3 toOffset = _Enable ? m_DeskOffset : m_InGameOffset;
    Vector3 toRot = _Enable ? m_DeskRot : m_InGameRot;
    float t = 0.0f;
    do {
        float w = EasedStep(t, m_DeskDuration, m_DeskCurve);
        m_CamOffset = fromOffset + (toOffset - fromOffset) * w;
        m_CamRot = fromRot + (toRot - fromRot) * w;
        co_await engine::NextFrame();
    } while (t < 1.0f);
    m_CamOffset = toOffset;
    m_CamRot = toRot;
}

// The curve is taken by value because the routine goes on after its caller has returned. The
// scroll is set to _From before the delay, so a META_VIEW camera waits at the starting point.
engine::Routine MainCamera::MetaScrollRoutine(float _From, float _To, float _StartDelay, float _Duration,
                                              engine::AnimationCurve _Curve, Callback _OnEnded) {
    m_MetaScrollZ = _From;
    co_await engine::WaitForSeconds(_StartDelay);
    float t = 0.0f;
    do {
        float w = EasedStep(t, _Duration, _Curve);
        m_MetaScrollZ = _From + (_To - _From) * w;
        co_await engine::NextFrame();
    } while (t < 1.0f);
    m_MetaScrollZ = _To;
    if (_OnEnded) _OnEnded();
}

void MainCamera::ToggleZoom(Callback _OnEnded) {
    // The button gets the status from before the switch: true when this call is about to zoom out.
    if (ProgressionView* hud = m_ProgressionView.Get()) hud->EnableMiniMapButton(m_ZoomStatus);
    if (m_ZoomStatus)
        ZoomOut(std::move(_OnEnded));
    else
        ZoomIn(std::move(_OnEnded));
    // ZoomOut or ZoomIn flips the status as it starts, so listeners get false for a zoom out just
    // begun and true for a zoom in.
    onZoomButtonUsed.Invoke(m_ZoomStatus);
}

// m_ZoomStatus is true for the near view and flips when the move starts, not when it ends. A
// refused request still calls back at once, so that a caller waiting for the end can go on.
void MainCamera::ZoomOut(Callback _OnEnded) {
    if (!m_IsZooming && m_ZoomStatus) {
        m_ZoomStatus = false;
        onZoomStatusChanged.Invoke(false);
        // Takes one second to reach three times the normal offset.
        StartRoutine(ZoomRoutine(1.0f, 3.0f, std::move(_OnEnded)));
    } else if (_OnEnded) {
        _OnEnded();
    }
}

// The mirror of ZoomOut: it starts only from the far status and brings the multiplier back to 1
// from its current value.
void MainCamera::ZoomIn(Callback _OnEnded) {
    if (!m_IsZooming && !m_ZoomStatus) {
        m_ZoomStatus = true;
        onZoomStatusChanged.Invoke(true);
        StartRoutine(ZoomRoutine(1.0f, 1.0f, std::move(_OnEnded)));
    } else if (_OnEnded) {
        _OnEnded();
    }
}

// Skips the guards of ZoomIn and ZoomOut and leaves m_ZoomStatus as it was, so the status tells
// nothing about a factor set this way.
void MainCamera::PlayZoom(float _ZoomDuration, float _ToZoomFactor, Callback _OnEnded) {
    StartRoutine(ZoomRoutine(_ZoomDuration, _ToZoomFactor, std::move(_OnEnded)));
}

void MainCamera::EnableCombatMode(bool _Enable) {
    // Repeating the current state does nothing, so a caller may pass it again and again without
    // restarting the blend.
    if (_Enable == m_IsInCombatMode) return;
    m_IsInCombatMode = _Enable;
    StartRoutine(CombatRoutine(_Enable));
}

void MainCamera::SetDeskCam(bool _Enable) {
    if (_Enable == m_IsUpgradeCam) return;
    m_IsUpgradeCam = _Enable;
    // Two desk blends would write the same offset and rotation in turn, so the running one is
    // stopped first.
    if (m_DeskRoutine) StopRoutine(m_DeskRoutine);
    m_DeskRoutine = StartRoutine(DeskRoutine(_Enable));
}

void MainCamera::PlayPan(engine::Transform* _OriginTr, engine::Transform* _TargetTr, float _StartDelay,
                         float _EndDelay, float _Duration, Callback _OnEnded) {
    // Positions are read once, so an object that moves during the pan is not followed. Without an
    // origin the pan starts at the current target; without a target it stays at the origin for the
    // full time, with the astronaut still held.
    Vector3 origin = _OriginTr ? _OriginTr->Position() : m_Target;
    Vector3 target = _TargetTr ? _TargetTr->Position() : origin;
    StartRoutine(PanRoutine(origin, target, _StartDelay, _EndDelay, _Duration, std::move(_OnEnded)));
}

void MainCamera::PlayMetaScrolling(float _FromZ, float _ToZ, float _StartDelay, float _Duration,
                                   engine::AnimationCurve _Curve, Callback _OnEnded) {
    StartRoutine(MetaScrollRoutine(_FromZ, _ToZ, _StartDelay, _Duration, std::move(_Curve), std::move(_OnEnded)));
}

void MainCamera::LateUpdate() {
    FSMManager* fsm = m_FSMManager.Get();
    if (!fsm) return;
    engine::Transform* tr = GetTransform();
    switch (fsm->CurrentPhase()) {
        case GamePhase::INITIALIZE:
        case GamePhase::LOADING:
            return;
        case GamePhase::MAIN_MENU:
            // The menu frames the ship at the plain offset, without the zoom multipliers.
            tr->SetPositionAndRotation(SpaceshipPosition() + m_CamOffset, engine::Quaternion::Euler(m_CamRot));
            if (m_Camera) m_Camera->SetFieldOfView(m_InGameFOV);
            return;
        case GamePhase::START_TRANSITION:
        case GamePhase::GAME: {
            if (!m_IsInTransition) {
                if (Player* player = m_Player.Get()) m_Target = player->GetTransform()->Position();
            }
            // The larger multiplier wins and the two are not multiplied: a zoom of 3 with a combat
            // factor of 1.5 gives 3, not 4.5, so combat does not push a zoomed-out view further
            // away.
            float multiplier = engine::Mathf::Max(m_ZoomOffsetMultiplier, m_CombatOffsetMultiplier);
            tr->SetPositionAndRotation(m_Target + m_CamOffset * multiplier, engine::Quaternion::Euler(m_CamRot));
            if (m_Camera) m_Camera->SetFieldOfView(m_InGameFOV);
            return;
        }
        case GamePhase::WAITING_TO_LAUNCH:
        case GamePhase::LAUNCH: {
            // Each frame covers a share of the way left: at 0.02 s the share is 0.04, so the view
            // slows as it nears its goal. The clamp matters for frames longer than half a second,
            // where the unclamped lerps would overshoot.
            float f = engine::Mathf::Clamp01(2.0f * engine::Time::DeltaTime());
            Vector3 goal = SpaceshipPosition() + m_LaunchOffset;
            // While the ship climbs, the camera's goal stops rising at m_MaxYValue.
            goal.y = engine::Mathf::Clamp(goal.y, 0.0f, m_MaxYValue);
            tr->SetPositionAndRotation(
                Vector3::LerpUnclamped(tr->Position(), goal, f),
                engine::Quaternion::LerpUnclamped(tr->Rotation(), engine::Quaternion::Euler(m_LaunchRot), f));
            if (m_Camera) m_Camera->SetFieldOfView(m_LaunchFOV);
            return;
        }
        case GamePhase::META_VIEW: {
            tr->SetPositionAndRotation(m_MetaOffset + Vector3(0.0f, 0.0f, m_MetaScrollZ),
                                       engine::Quaternion::Euler(m_MetaRot));
            if (m_Camera) m_Camera->SetFieldOfView(m_MetaFOV);
            if (engine::GameObject* back = m_MetaBack.Get()) {
                Vector3 p = tr->Position();
                // The backdrop follows the camera in x and z at a fixed height, so scrolling does
                // not leave it behind.
                back->GetTransform()->SetPosition(Vector3(p.x, m_MetaBackHeight, p.z));
            }
            return;
        }
    }
}

// Passes on the designer-set values; run-time state such as the target, the multipliers and the
// status flags is left out.
void MainCamera::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_Camera", m_Camera);
    _Visitor.Field("m_OverlayCamera", m_OverlayCamera);
    _Visitor.Field("m_StartTransitionDuration", m_StartTransitionDuration);
    _Visitor.Field("m_StartTransitionCurve", m_StartTransitionCurve);
    _Visitor.Field("m_ZoomCurve", m_ZoomCurve);
    _Visitor.Field("m_InGameOffset", m_InGameOffset);
    _Visitor.Field("m_InGameRot", m_InGameRot);
    _Visitor.Field("m_InGameFOV", m_InGameFOV);
    _Visitor.Field("m_CombatZoomDuration", m_CombatZoomDuration);
    _Visitor.Field("m_CombatZoomFactor", m_CombatZoomFactor);
    _Visitor.Field("m_DeskOffset", m_DeskOffset);
    _Visitor.Field("m_DeskRot", m_DeskRot);
    _Visitor.Field("m_DeskDuration", m_DeskDuration);
    _Visitor.Field("m_DeskCurve", m_DeskCurve);
    _Visitor.Field("m_LaunchOffset", m_LaunchOffset);
    _Visitor.Field("m_LaunchRot", m_LaunchRot);
    _Visitor.Field("m_MaxYValue", m_MaxYValue);
    _Visitor.Field("m_LaunchFOV", m_LaunchFOV);
    _Visitor.Field("m_MetaOffset", m_MetaOffset);
    _Visitor.Field("m_MetaRot", m_MetaRot);
    _Visitor.Field("m_MetaFOV", m_MetaFOV);
    _Visitor.Field("m_MetaBackPrefab", m_MetaBackPrefab);
    _Visitor.Field("m_MetaBackHeight", m_MetaBackHeight);
}

OUTPOST_REGISTER_COMPONENT(MainCamera)
