#pragma once

#include <cstdint>

// The phases of the game, held by FSMManager.
enum class GamePhase : int32_t {
    INITIALIZE = 0,         // waiting for the remote variables
    LOADING = 1,            // the saved planet's level is being loaded
    MAIN_MENU = 2,          // main-menu screen; nothing enters it
    START_TRANSITION = 3,   // camera pan from the spaceship to the astronaut
    GAME = 4,               // play
    WAITING_TO_LAUNCH = 5,  // the planet is finished; the astronaut walks to the ship
    LAUNCH = 6,             // take-off; the level change is saved
    META_VIEW = 7,          // map of planets; the flight to the next planet
};

// The phase's name ("INITIALIZE", ...), "" for a value outside the enumeration.
const char* ToString(GamePhase _Phase);
