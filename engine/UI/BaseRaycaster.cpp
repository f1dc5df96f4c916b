/*
 * Keeps the UISystem's list of enabled raycasters and resolves the cameras of a pointer event.
 * Enabling adds a raycaster to the list and disabling takes it out. The entries are Refs, so one
 * whose raycaster is gone reads as null and is dropped at the next listing or disable.
 */
#include "engine/UI/BaseRaycaster.h"

#include <algorithm>

#include "engine/Ref.h"
#include "engine/UI/EventSystem.h"
#include "engine/UI/PointerEventData.h"
#include "engine/UI/UISystem.h"

namespace engine::UI {
namespace {

std::vector<Ref<BaseRaycaster>>* Registry() {
    UISystem* ui = UISystem::Current();
    return ui ? &ui->raycasters : nullptr;
}

}  // namespace

std::vector<BaseRaycaster*> BaseRaycaster::All() {
    std::vector<BaseRaycaster*> out;
    auto* registry = Registry();
    if (!registry) return out;
    auto& list = *registry;
    std::erase_if(list, [](const Ref<BaseRaycaster>& r) { return !r; });
    out.reserve(list.size());
    for (auto& r : list) out.push_back(r.Get());
    return out;
}

void BaseRaycaster::OnEnable() {
    auto* registry = Registry();
    if (!registry) return;
    auto& list = *registry;
    // Enabling twice leaves a single entry in its first place, which keeps the list in the order
    // of enabling.
    if (std::find(list.begin(), list.end(), this) == list.end()) list.emplace_back(this);
}

void BaseRaycaster::OnDisable() {
    UISystem* ui = UISystem::Existing();
    auto* registry = ui ? &ui->raycasters : nullptr;
    if (!registry) return;
    auto& list = *registry;
    std::erase_if(list, [this](const Ref<BaseRaycaster>& r) { return !r || r.Get() == this; });
}

// ---- PointerEventData ----

PointerEventData::PointerEventData(EventSystem* eventSystem) : m_eventSystem(eventSystem) {}

EventSystem* PointerEventData::GetEventSystem() const { return dynamic_cast<EventSystem*>(m_eventSystem.Get()); }

Camera* PointerEventData::EnterEventCamera() const {
    // Null has two meanings here: the current hit has no live raycaster, or that raycaster has no
    // event camera.
    BaseRaycaster* m = pointerCurrentRaycast.module.Get();
    return m ? m->EventCamera() : nullptr;
}

Camera* PointerEventData::PressEventCamera() const {
    BaseRaycaster* m = pointerPressRaycast.module.Get();
    return m ? m->EventCamera() : nullptr;
}

}  // namespace engine::UI
