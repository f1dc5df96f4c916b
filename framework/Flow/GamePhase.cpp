/*
 * Maps each game phase to its name through a switch without a default; the final return catches
 * values cast in from outside the enumeration.
 */
#include "framework/Flow/GamePhase.h"

const char* ToString(GamePhase _Phase) {
    switch (_Phase) {
        case GamePhase::INITIALIZE: return "INITIALIZE";
        case GamePhase::LOADING: return "LOADING";
        case GamePhase::MAIN_MENU: return "MAIN_MENU";
        case GamePhase::START_TRANSITION: return "START_TRANSITION";
        case GamePhase::GAME: return "GAME";
        case GamePhase::WAITING_TO_LAUNCH: return "WAITING_TO_LAUNCH";
        case GamePhase::LAUNCH: return "LAUNCH";
        case GamePhase::META_VIEW: return "META_VIEW";
    }
    return "";
}
