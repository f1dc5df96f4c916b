#pragma once

#include <exception>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/UI/PointerEventData.h"

namespace engine::UI::ExecuteEvents {

// Whether the component may receive events: a behaviour must be active and enabled.
inline bool Receives(Component* component) {
    if (component->IsDestroyed()) return false;
    auto* behaviour = dynamic_cast<Behaviour*>(component);
    return !behaviour || behaviour->IsActiveAndEnabled();
}

template <class Handler>
bool CanHandle(const GameObject* go) {
    if (!go || go->IsDestroyed()) return false;
    for (int32_t i = 0; i < go->ComponentCount(); ++i) {
        Component* c = go->ComponentAt(i);
        if (dynamic_cast<Handler*>(c) && Receives(c)) return true;
    }
    return false;
}

// The object itself or its nearest parent that has a receiving Handler.
template <class Handler>
GameObject* GetEventHandler(GameObject* root) {
    for (Transform* t = root ? root->GetTransform() : nullptr; t; t = t->Parent())
        if (CanHandle<Handler>(t->GetGameObject())) return t->GetGameObject();
    return nullptr;
}

// Calls `method` on every receiving Handler of the object; true when there was one. A
// handler that throws is logged and the others still run.
template <class Handler>
bool Execute(GameObject* target, PointerEventData& data, void (Handler::*method)(PointerEventData&)) {
    if (!target || target->IsDestroyed()) return false;
    std::vector<Ref<Component>> receivers;
    for (int32_t i = 0; i < target->ComponentCount(); ++i) {
        Component* c = target->ComponentAt(i);
        if (dynamic_cast<Handler*>(c) && Receives(c)) receivers.emplace_back(c);
    }
    for (auto& ref : receivers) {
        Component* c = ref.Get();
        if (!c || !Receives(c)) continue;
        try {
            (dynamic_cast<Handler*>(c)->*method)(data);
        } catch (const std::exception& e) {
            Debug::LogError("Exception in a UI event handler of '" + c->Name() + "': " + e.what());
        } catch (...) {
            Debug::LogError("Exception in a UI event handler of '" + c->Name() + "'");
        }
    }
    return !receivers.empty();
}

// Execute on GetEventHandler(root); returns the object that handled it, or null.
template <class Handler>
GameObject* ExecuteHierarchy(GameObject* root, PointerEventData& data, void (Handler::*method)(PointerEventData&)) {
    GameObject* handler = GetEventHandler<Handler>(root);
    if (handler) Execute<Handler>(handler, data, method);
    return handler;
}

}  // namespace engine::UI::ExecuteEvents
