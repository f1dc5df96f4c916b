#pragma once

// Registers, once, the component and data-asset types of localisation, sound, haptics,
// local notifications and the rating prompt by name (for content), and the start-up step
// that gives the rate package its settings asset. Called by the boot sequence before it
// runs the BeforeSceneLoad start-up steps; later calls do nothing.
void RegisterLocalisationSoundAndDeviceServices();
