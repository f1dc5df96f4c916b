#pragma once

// Registers, once, the component types of the game flow by name (for content): FSMManager
// and SaveManager. Called by the boot sequence before the first scene loads; later calls
// do nothing.
void RegisterGameFlow();
