/*
 * Reaches the UI system through the current runtime, giving null when there is none; Existing()
 * only looks it up, so leaving creates nothing.
 */
#include "engine/UI/UISystem.h"

#include "engine/Runtime.h"

namespace engine::UI {

UISystem::UISystem(Runtime&) {}

UISystem* UISystem::Current() {
    Runtime* runtime = Runtime::TryCurrent();
    return runtime ? &runtime->GetSystem<UISystem>() : nullptr;
}

UISystem* UISystem::Existing() {
    Runtime* runtime = Runtime::TryCurrent();
    return runtime ? runtime->FindSystem<UISystem>() : nullptr;
}

}  // namespace engine::UI
