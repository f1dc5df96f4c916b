#pragma once

// Registers, once, what the tunables, data assets and utilities need at boot: their
// component types by name (for content) and the start-up step that clears the
// RemoteConfigData instance before the first scene. Called by the boot sequence before it
// runs the BeforeSceneLoad start-up steps; later calls do nothing.
void RegisterTuningAndUtilities();
