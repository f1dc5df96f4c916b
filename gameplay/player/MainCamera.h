#pragma once

#include "engine/AnimationCurve.h"
#include "engine/Event.h"
#include "engine/FieldVisitor.h"
#include "engine/Routine.h"
#include "engine/Vector3.h"
#include "framework/Flow/GamePhase.h"
#include "framework/Singleton/SingletonMB.h"

// The game camera. When a level starts with its opening move (START_TRANSITION) it moves
// its followed point from the level's spaceship to the astronaut's spot, then asks for GAME.
class MainCamera : public SingletonMB<MainCamera> {
public:
    static constexpr float c_TransitionStartDelay = 0.5f;
    static constexpr float c_TransitionEndDelay = 0.5f;

    // Designer-set.
    float m_StartTransitionDuration = 2.0f;
    engine::AnimationCurve m_StartTransitionCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);

    // The point the camera follows during a transition.
    const engine::Vector3& Target() const { return m_Target; }
    bool IsInTransition() const { return m_IsInTransition; }

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    void OnGamePhaseChanged(GamePhase _OldPhase, GamePhase _NewPhase);
    // Eases m_Target from one point to the other over `_Duration` after `_StartDelay`, waits
    // `_EndDelay`, then asks for GAME when `_ThenGame` is set.
    engine::Routine PlayTransition(engine::Vector3 _From, engine::Vector3 _To, float _StartDelay, float _EndDelay,
                                   float _Duration, bool _ThenGame);

    engine::Vector3 m_Target;
    bool m_IsInTransition = false;
    engine::Subscription m_PhaseChanged;
};
