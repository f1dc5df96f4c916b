/*
 * Takes the game from start-up into LOADING, straight from Start when Config is already
 * initialised, or later from its OnInitialized event. Both routes meet in Launch.
 * m_WaitingForVariax marks the time the handler is registered, so StopWaiting knows whether there
 * is one to remove.
 */
#include "framework/Flow/FSMManager.h"

#include "engine/Debug.h"
#include "framework/Save/SaveManager.h"
#include "sdk/foundation/Tarsk/Config.h"

using RavuvEvora::Tarsk::Config;

void FSMManager::ChangePhase(GamePhase _GamePhase) {
    // Listeners that read CurrentPhase here still get the old phase, and a phase set by a listener
    // is overwritten by the store below.
    onGamePhaseChanged.Invoke(m_CurrentPhase, _GamePhase);
    m_CurrentPhase = _GamePhase;
}

void FSMManager::Launch() {
    if (SaveManager* save = SingletonMB<SaveManager>::Instance()) save->ManageVersions();
    ChangePhase(GamePhase::LOADING);
}

void FSMManager::Start() {
    if (Config::Initialized()) {
        engine::Debug::Log("Variax is initalized");
        Launch();
        return;
    }
    ChangePhase(GamePhase::INITIALIZE);
    engine::Debug::Log("Variax is not initalized, waiting");
    m_WaitingForVariax = true;
    Config::OnInitialized.Add(this, &FSMManager::OnVariaxReady);
}

void FSMManager::OnVariaxReady() {
    engine::Debug::Log("Variax is now initalized after waiting");
    m_WaitingForVariax = false;
    Config::OnInitialized.Remove(this, &FSMManager::OnVariaxReady);
    Launch();
}

void FSMManager::StopWaiting() {
    if (!m_WaitingForVariax) return;
    m_WaitingForVariax = false;
    Config::OnInitialized.Remove(this, &FSMManager::OnVariaxReady);
}

void FSMManager::OnDestroy() {
    // A manager destroyed while it waits (the scene unloaded first) must not be called later.
    StopWaiting();
    SingletonMB<FSMManager>::OnDestroy();
}
