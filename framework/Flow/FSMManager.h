#pragma once

#include <functional>

#include "engine/Event.h"
#include "framework/Flow/GamePhase.h"
#include "framework/Singleton/SingletonMB.h"

// The game-phase machine of the scene "Game". At start it holds the first phase back until
// the remote variables are ready, then runs the save-version check and enters LOADING.
// Every phase change is broadcast on the static onGamePhaseChanged.
class FSMManager : public SingletonMB<FSMManager> {
public:
    using OnGamePhaseChanged = std::function<void(GamePhase _oldPhase, GamePhase _newPhase)>;

    // Raised by ChangePhase with (old phase, new phase) before the new phase is stored.
    // Static: it outlives scenes; listeners keep the Subscription for their lifetime.
    static inline engine::Event<GamePhase, GamePhase> onGamePhaseChanged;

    GamePhase CurrentPhase() const { return m_CurrentPhase; }
    // A plain setter: raises nothing (ChangePhase is how phases change).
    void SetCurrentPhase(GamePhase _Phase) { m_CurrentPhase = _Phase; }

    // Raises onGamePhaseChanged(CurrentPhase, new) to every listener in subscription order,
    // then stores the new phase. No guard: the same phase raises (X, X). A listener that
    // throws stops the broadcast and the phase is not stored.
    void ChangePhase(GamePhase _GamePhase);
    // SaveManager::ManageVersions, then ChangePhase(LOADING).
    void Launch();
    // Handler of the remote-variable layer's initialised event.
    void OnVariaxReady();

    void Start() override;
    void OnDestroy() override;

    // True while the manager waits for the remote variables.
    bool IsWaitingForVariax() const { return m_WaitingForVariax; }

private:
    void StopWaiting();

    GamePhase m_CurrentPhase = GamePhase::INITIALIZE;
    bool m_WaitingForVariax = false;
};
