#include "gameplay/player/MainCamera.h"

#include <algorithm>

#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/TypeRegistration.h"
#include "framework/Flow/FSMManager.h"
#include "gameplay/missions/Level.h"

void MainCamera::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_StartTransitionDuration", m_StartTransitionDuration);
    _Visitor.Field("m_StartTransitionCurve", m_StartTransitionCurve);
}

void MainCamera::Awake() {
    m_PhaseChanged = FSMManager::onGamePhaseChanged.Subscribe(
        [this](GamePhase _Old, GamePhase _New) { OnGamePhaseChanged(_Old, _New); });
}

void MainCamera::OnDestroy() {
    m_PhaseChanged.Unsubscribe();
    SingletonMB<MainCamera>::OnDestroy();
}

void MainCamera::OnGamePhaseChanged(GamePhase _OldPhase, GamePhase _NewPhase) {
    (void)_OldPhase;
    if (_NewPhase != GamePhase::START_TRANSITION) return;
    Level* level = SingletonMB<Level>::Instance();
    engine::Vector3 from = level && level->m_SpaceshipTr ? level->m_SpaceshipTr->Position() : engine::Vector3();
    engine::Vector3 to = level && level->m_PlayerSpot ? level->m_PlayerSpot->Position() : from;
    StartRoutine(PlayTransition(from, to, c_TransitionStartDelay, c_TransitionEndDelay, m_StartTransitionDuration, true));
}

engine::Routine MainCamera::PlayTransition(engine::Vector3 _From, engine::Vector3 _To, float _StartDelay,
                                           float _EndDelay, float _Duration, bool _ThenGame) {
    m_IsInTransition = true;
    m_Target = _From;
    co_await engine::WaitForSeconds(_StartDelay);
    float t = 0.0f;
    do {
        t += _Duration > 0.0f ? engine::Time::DeltaTime() / _Duration : 1.0f;
        float weight = std::clamp(m_StartTransitionCurve.Evaluate(std::clamp(t, 0.0f, 1.0f)), 0.0f, 1.0f);
        m_Target = _From + (_To - _From) * weight;
        co_await engine::NextFrame();
    } while (t < 1.0f);
    co_await engine::WaitForSeconds(_EndDelay);
    m_IsInTransition = false;
    if (_ThenGame) {
        if (FSMManager* fsm = SingletonMB<FSMManager>::Instance()) fsm->ChangePhase(GamePhase::GAME);
    }
}

OUTPOST_REGISTER_COMPONENT(MainCamera)
