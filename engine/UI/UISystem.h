#pragma once

#include <unordered_map>
#include <vector>

#include "engine/Ref.h"

namespace engine {
class GameObject;
class Runtime;
}  // namespace engine

namespace engine::UI {

class BaseRaycaster;
class Canvas;
class EventSystem;
class Graphic;

// What the UI keeps per runtime: the enabled raycasters and event systems in the order
// they were enabled, the enabled graphics and the woken canvases by object (so a raycast
// walks a canvas without looking through every component). Components enter and leave
// as they are enabled and disabled (or wake and are destroyed).
class UISystem {
public:
    explicit UISystem(Runtime& runtime);
    // The running runtime's, made on first use; null without a runtime.
    static UISystem* Current();
    // The same, but null when none was made yet (for leaving it).
    static UISystem* Existing();

    const std::vector<Graphic*>* GraphicsOn(const GameObject* gameObject) const {
        auto it = m_graphics.find(gameObject);
        return it == m_graphics.end() ? nullptr : &it->second;
    }
    Canvas* CanvasOn(const GameObject* gameObject) const {
        auto it = m_canvases.find(gameObject);
        return it == m_canvases.end() ? nullptr : it->second;
    }

    std::vector<Ref<BaseRaycaster>> raycasters;
    std::vector<Ref<EventSystem>> eventSystems;

private:
    friend class Graphic;
    friend class Canvas;
    std::unordered_map<const GameObject*, std::vector<Graphic*>> m_graphics;
    std::unordered_map<const GameObject*, Canvas*> m_canvases;
};

}  // namespace engine::UI
