#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/Rect.h"
#include "engine/Vector2.h"

namespace engine {
class GameObject;
}

namespace engine::UI {

class UIDocument;
namespace Doc {
class VisualElement;
}

// Looks at the UI from outside, for tests, tools and the autoplay pilot.
class UIInspector {
public:
    // The UI as JSON: {"canvases": [...], "documents": [...]}. A canvas node is
    //   {"name", "active", "components", "alpha", "interactable", "rect": [x, y, w, h]
    //    (screen pixels, origin bottom-left), and by kind "color", "raycastTarget",
    //    "sprite", "fill", "imageType", "text", "fontSize", "value", "isOn", "sortingOrder",
    //    "enabled"; "children": [...]};
    // a document element node is {"name", "type", "classes", "text", "value", "display",
    //   "visible", "opacity", "enabled", "rect", "children"}.
    // Inactive objects (and undisplayed elements) are left out unless includeInactive.
    static nlohmann::json Dump(bool includeInactive = false);
    static std::string UIDump(bool includeInactive = false);

    // An object by a path of names from a root object of a loaded or persistent scene
    // ("HUD/TopBar/Money"); inactive ones included; null when there is none.
    static GameObject* Find(std::string_view path);
    // A UI object by path, or by name alone: the first active one with that name, else
    // the first inactive one.
    static GameObject* FindUI(std::string_view pathOrName);
    // A document element by "documentObject/elementName" or by element name alone (the
    // first enabled document that has it).
    struct ElementMatch {
        UIDocument* document = nullptr;
        Doc::VisualElement* element = nullptr;
        explicit operator bool() const { return element != nullptr; }
    };
    static ElementMatch FindElement(std::string_view nameOrPath);

    // The screen rectangle of a UI object (through its canvas's event camera) or of an
    // element; false when it has none.
    static bool ScreenRect(const GameObject* gameObject, engine::Rect& rect);
    static bool ScreenRect(const ElementMatch& match, engine::Rect& rect);
};

}  // namespace engine::UI
