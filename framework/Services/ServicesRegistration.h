#pragma once

// Registers, once, the component and data-asset types of localisation, sound, haptics,
// local notifications and the rating prompt by name (for content). Called by the boot
// sequence before the first scene loads; later calls do nothing.
void RegisterLocalisationSoundAndDeviceServices();
