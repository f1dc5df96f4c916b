/*
 * Registers the flow's component types inside a function-local static's initialiser, which runs on
 * the first call and is skipped afterwards.
 */
#include "framework/Flow/FlowRegistration.h"

#include "engine/ComponentRegistry.h"
#include "framework/Flow/FSMManager.h"
#include "framework/Save/SaveManager.h"

void RegisterGameFlow() {
    static const bool registered = [] {
        engine::ComponentRegistry::Register<FSMManager>("FSMManager");
        engine::ComponentRegistry::Register<SaveManager>("SaveManager");
        return true;
    }();
    (void)registered;
}
