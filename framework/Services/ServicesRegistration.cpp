/*
 * Binds the name strings to their C++ types: one data asset and four components.
 */
#include "framework/Services/ServicesRegistration.h"

#include "engine/ComponentRegistry.h"
#include "engine/DataAssetRegistry.h"
#include "framework/Haptics/HapticManager.h"
#include "framework/Localisation/LocaFile.h"
#include "framework/Localisation/LocaManager.h"
#include "framework/Rate/RateManager.h"
#include "ui/Views/RatePopUpView.h"

void RegisterLocalisationSoundAndDeviceServices() {
    // The initialiser of a local static runs on the first call only, and a thread arriving
    // meanwhile waits for it, so no type is registered twice.
    static const bool registered = [] {
        engine::DataAssetRegistry::Register<LocaFile>("LocaFile");
        engine::ComponentRegistry::Register<LocaManager>("LocaManager");
        engine::ComponentRegistry::Register<HapticManager>("HapticManager");
        engine::ComponentRegistry::Register<RateManager>("RateManager");
        engine::ComponentRegistry::Register<RatePopUpView>("RatePopUpView");
        return true;
    }();
    (void)registered;
}
