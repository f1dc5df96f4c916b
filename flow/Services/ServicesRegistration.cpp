/*
 * Fills the engine's registries with the types that content refers to by name, then queues one
 * start-up step. All of it sits in the initialiser of a local static, so repeated calls cost only
 * a check.
 */
#include "flow/Services/ServicesRegistration.h"

#include "engine/ComponentRegistry.h"
#include "engine/DataAssetRegistry.h"
#include "engine/RuntimeInitialize.h"
#include "framework/Haptics/HapticManager.h"
#include "framework/Localisation/LocaFile.h"
#include "framework/Localisation/LocaManager.h"
#include "framework/Localisation/UILoca.h"
#include "framework/Localisation/UILocaFont.h"
#include "flow/Notifications/NotificationsManager.h"
#include "framework/Rate/RateGameSettingsData.h"
#include "flow/Rate/RateManager.h"
#include "framework/Sound/SoundManager.h"
#include "monetisation/Shop/DailyRewardData.h"
#include "monetisation/Shop/IAPManager.h"

void RegisterLocalisationSoundAndDeviceServices() {
    // The language runs this initialiser once even when threads call together; the others wait
    // until it finishes.
    static const bool registered = [] {
        // The strings are the lookup names, separate from the C++ type names, so renaming a class
        // must not change its string while content still uses it.
        engine::DataAssetRegistry::Register<LocaFile>("LocaFile");
        engine::ComponentRegistry::Register<LocaManager>("LocaManager");
        engine::ComponentRegistry::Register<UILoca>("UILoca");
        engine::ComponentRegistry::Register<UILocaFont>("UILocaFont");
        engine::ComponentRegistry::Register<HapticManager>("HapticManager");
        engine::ComponentRegistry::Register<SoundManager>("SoundManager");
        engine::ComponentRegistry::Register<RateManager>("RateManager");
        engine::ComponentRegistry::Register<NotificationsManager>("NotificationsManager");
        engine::ComponentRegistry::Register<IAPManager>("IAPManager");
        engine::DataAssetRegistry::Register<DailyRewardData>("DailyRewardData");
        engine::DataAssetRegistry::Register<RateGameSettingsData>("RateGameSettingsData");
        // Only queues Install; it runs with the BeforeSceneLoad steps, so the registration has to
        // come before them.
        engine::RuntimeInitialize::Register(engine::RuntimeInitializeLoadType::BeforeSceneLoad,
                                            "RateGameSettingsData.Install", [] { RateGameSettingsData::Install(); });
        return true;
    }();
    (void)registered;
}
