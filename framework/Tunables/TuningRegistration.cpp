/*
 * Hands six component types and one start-up callback to the engine's registries, all from inside
 * the initialiser of a function-local static.
 */
#include "framework/Tunables/TuningRegistration.h"

#include "engine/ComponentRegistry.h"
#include "engine/RuntimeInitialize.h"
#include "framework/ABTest/ABTest_BubbleVariant.h"
#include "framework/ABTest/ABTest_NoMetalNoEnemy.h"
#include "framework/CustomPackages/FPSDisplayer.h"
#include "framework/CustomPackages/SidePathPopulate.h"
#include "framework/CustomPackages/SidePointPath.h"
#include "framework/Data/Cheats.h"
#include "framework/Data/RemoteConfigData.h"

void RegisterTuningAndUtilities() {
    // The language runs this initialiser once, even if threads race to the first call. Should a
    // registration throw, the static stays uninitialised and the next call starts again from the
    // first registration.
    static const bool registered = [] {
        engine::ComponentRegistry::Register<ABTest_BubbleVariant>("ABTest_BubbleVariant");
        engine::ComponentRegistry::Register<ABTest_NoMetalNoEnemy>("ABTest_NoMetalNoEnemy");
        engine::ComponentRegistry::Register<FPSDisplayer>("FPSDisplayer");
        engine::ComponentRegistry::Register<SidePointPath>("SidePointPath");
        engine::ComponentRegistry::Register<SidePathPopulate>("SidePathPopulate");
        engine::ComponentRegistry::Register<Cheats>("Cheats");
        // This only stores the callback; the reset happens when the BeforeSceneLoad steps run, so
        // registering after them would be too late.
        engine::RuntimeInitialize::Register(engine::RuntimeInitializeLoadType::BeforeSceneLoad,
                                            "RemoteConfigData.ResetInstance", [] { Data::RemoteConfigData::ResetInstance(); });
        return true;
    }();
    (void)registered;
}
