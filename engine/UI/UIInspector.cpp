/*
 * Turns the live UI into JSON and finds objects, elements and their screen rectangles by name.
 * Dump() walks two separate trees: game objects under root canvases through Node(), and document
 * elements through ElementNode(). The lookups read the current scenes and documents on each call
 * and keep nothing, so the pointers they return are borrowed and last only as long as the objects
 * themselves.
 */
#include "engine/UI/UIInspector.h"

#include <algorithm>
#include <limits>

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/ObjectRegistry.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/Document/IntegerField.h"
#include "engine/UI/Document/TextField.h"
#include "engine/UI/Document/UIDocument.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/RectTransformUtility.h"
#include "engine/UI/Scrollbar.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Slider.h"
#include "engine/UI/Text.h"
#include "engine/UI/Toggle.h"

namespace engine::UI {
namespace {

using json = nlohmann::json;

const char* ImageTypeName(Image::Type t) {
    switch (t) {
        case Image::Type::Simple: return "Simple";
        case Image::Type::Sliced: return "Sliced";
        case Image::Type::Tiled: return "Tiled";
        case Image::Type::Filled: return "Filled";
    }
    // Reached only by a value outside the enumerators; the switch covers each named one.
    return "Simple";
}

json ColorJson(const engine::Color& c) { return json::array({c.r, c.g, c.b, c.a}); }
json RectJson(const engine::Rect& r) { return json::array({r.x, r.y, r.width, r.height}); }

json Node(GameObject* go, bool includeInactive) {
    json n;
    n["name"] = go->Name();
    n["active"] = go->ActiveSelf();
    json components = json::array();
    // Counting starts at 1, so the component at index 0 is not listed.
    for (int32_t i = 1; i < go->ComponentCount(); ++i) {
        Component* c = go->ComponentAt(i);
        if (c->IsDestroyed()) continue;
        std::string name = ComponentRegistry::NameOf(*c);
        if (!name.empty()) components.push_back(name);
    }
    n["components"] = components;
    // The opacity as seen: the canvas groups' alpha times the graphic's own. A group at 0.5 over a
    // color alpha of 0.5 gives 0.25.
    float alpha = CanvasGroup::AlphaAt(go);
    if (auto* g = go->GetComponent<Graphic>()) alpha *= g->GetColor().a;
    n["alpha"] = alpha;
    auto* selectable = go->GetComponent<Selectable>();
    // Without a control, the answer is only what the canvas groups allow here.
    n["interactable"] = selectable ? selectable->IsInteractable() : CanvasGroup::InteractionAllowedAt(go);
    engine::Rect rect;
    // The key is left out for an object without a RectTransform, so readers must check that it is
    // there.
    if (UIInspector::ScreenRect(go, rect)) n["rect"] = RectJson(rect);
    if (auto* g = go->GetComponent<Graphic>()) {
        n["color"] = ColorJson(g->GetColor());
        n["raycastTarget"] = g->RaycastTarget();
    }
    if (auto* image = go->GetComponent<Image>()) {
        n["sprite"] = image->GetSprite() ? json(image->GetSprite()->Name()) : json(nullptr);
        n["fill"] = image->FillAmount();
        n["imageType"] = ImageTypeName(image->GetType());
    }
    if (auto* text = go->GetComponent<Text>()) {
        n["text"] = text->GetText();
        n["fontSize"] = text->FontSize();
    }
    if (auto* slider = go->GetComponent<Slider>()) n["value"] = slider->Value();
    if (auto* bar = go->GetComponent<Scrollbar>()) n["value"] = bar->Value();
    if (auto* toggle = go->GetComponent<Toggle>()) n["isOn"] = toggle->IsOn();
    if (auto* canvas = go->GetComponent<Canvas>()) {
        n["sortingOrder"] = canvas->SortingOrder();
        n["enabled"] = canvas->Enabled();
    }
    json children = json::array();
    for (Transform* child : go->GetTransform()->Children()) {
        if (child->IsDestroyed()) continue;
        GameObject* c = child->GetGameObject();
        // Skipping a child drops its whole subtree, so testing its own active flag is enough on
        // the way down.
        if (!includeInactive && !c->ActiveSelf()) continue;
        children.push_back(Node(c, includeInactive));
    }
    n["children"] = children;
    return n;
}

json ElementNode(const UIDocument* doc, Doc::VisualElement& e, bool includeInactive) {
    json n;
    n["name"] = e.Name();
    n["type"] = e.TypeName();
    n["classes"] = e.GetClasses();
    // The first type that matches decides the key: the two fields give "value", other text
    // elements give "text", and the rest give neither.
    if (auto* f = dynamic_cast<Doc::IntegerField*>(&e)) {
        n["value"] = f->Value();
    } else if (auto* t = dynamic_cast<Doc::TextField*>(&e)) {
        n["value"] = t->Value();
    } else if (auto* text = dynamic_cast<Doc::TextElement*>(&e)) {
        n["text"] = text->GetText();
    }
    const Doc::ElementStyle& s = static_cast<const Doc::VisualElement&>(e).Style();
    // Display and visibility are separate flags: only an undisplayed child is left out below,
    // while a displayed but invisible one is still listed.
    n["display"] = s.display == Doc::DisplayStyle::Flex;
    n["visible"] = s.visibility == Doc::Visibility::Visible;
    n["opacity"] = s.opacity;
    n["enabled"] = e.EnabledInHierarchy();
    n["rect"] = RectJson(doc->GetPanel()->PanelToScreen(e.WorldBound()));
    json children = json::array();
    for (const auto& child : e.Children()) {
        if (!includeInactive && static_cast<const Doc::VisualElement&>(*child).Style().display == Doc::DisplayStyle::None)
            continue;
        children.push_back(ElementNode(doc, *child, includeInactive));
    }
    n["children"] = children;
    return n;
}

// Gathers the roots of the loaded scenes first and the persistent scene last, so Find() prefers a
// match in a loaded scene. Without a runtime the list is empty and Find() returns null.
std::vector<GameObject*> SceneRoots() {
    std::vector<GameObject*> roots;
    Runtime* runtime = Runtime::TryCurrent();
    if (!runtime) return roots;
    std::vector<Scene*> scenes = runtime->Objects().LoadedScenes();
    scenes.push_back(runtime->Objects().PersistentScene());
    for (Scene* scene : scenes)
        for (GameObject* go : scene->GetRootGameObjects()) roots.push_back(go);
    return roots;
}

}  // namespace

json UIInspector::Dump(bool includeInactive) {
    json out;
    json canvases = json::array();
    for (Canvas* canvas : Object::FindObjectsOfType<Canvas>(includeInactive))
        if (canvas->IsRootCanvas()) canvases.push_back(Node(canvas->GetGameObject(), includeInactive));
    json documents = json::array();
    for (UIDocument* doc : Object::FindObjectsOfType<UIDocument>(includeInactive)) {
        if (!includeInactive && !doc->Enabled()) continue;
        json d;
        d["name"] = doc->Name();
        d["active"] = doc->IsActiveAndEnabled();
        d["sortingOrder"] = doc->SortOrderPriority();
        // A document without a root element is still listed, just without the "root" key.
        if (Doc::VisualElement* root = doc->RootVisualElement()) d["root"] = ElementNode(doc, *root, includeInactive);
        documents.push_back(d);
    }
    out["canvases"] = canvases;
    out["documents"] = documents;
    return out;
}

std::string UIInspector::UIDump(bool includeInactive) { return Dump(includeInactive).dump(2); }

GameObject* UIInspector::Find(std::string_view path) {
    if (path.empty()) return nullptr;
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    // "HUD/TopBar/Money" splits into "HUD" and "TopBar/Money". With no slash, or nothing after it,
    // the rest is empty and the root itself is the answer.
    std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    for (GameObject* root : SceneRoots()) {
        if (root->Name() != first) continue;
        if (rest.empty()) return root;
        // Roots may share a name, so when the rest of the path is not under this one the search
        // goes on with the next.
        if (Transform* t = root->GetTransform()->Find(rest)) return t->GetGameObject();
    }
    return nullptr;
}

GameObject* UIInspector::FindUI(std::string_view pathOrName) {
    // A path goes to Find(), which does not require a RectTransform; only the search by bare name
    // is limited to objects that have one.
    if (pathOrName.find('/') != std::string_view::npos) return Find(pathOrName);
    GameObject* inactive = nullptr;
    for (RectTransform* rt : Object::FindObjectsOfType<RectTransform>(true)) {
        GameObject* go = rt->GetGameObject();
        if (go->Name() != pathOrName) continue;
        if (go->ActiveInHierarchy()) return go;
        // Remembers only the first inactive match and keeps looking, because an active object
        // found later takes precedence.
        if (!inactive) inactive = go;
    }
    return inactive;
}

UIInspector::ElementMatch UIInspector::FindElement(std::string_view nameOrPath) {
    std::string_view docName;
    std::string_view elementName = nameOrPath;
    // Only the first slash splits: "Menu/Row/Play" looks in document "Menu" for one element named
    // "Row/Play". A leading slash leaves the document name empty, which matches any document.
    if (size_t slash = nameOrPath.find('/'); slash != std::string_view::npos) {
        docName = nameOrPath.substr(0, slash);
        elementName = nameOrPath.substr(slash + 1);
    }
    if (elementName.empty()) return {};
    for (UIDocument* doc : Object::FindObjectsOfType<UIDocument>(false)) {
        if (!doc->Enabled() || (!docName.empty() && doc->Name() != docName)) continue;
        Doc::VisualElement* root = doc->RootVisualElement();
        if (!root) continue;
        // A document without the element does not end the search, so a later one can still supply
        // it.
        if (Doc::VisualElement* e = root->Q(elementName)) return ElementMatch{doc, e};
    }
    return {};
}

bool UIInspector::ScreenRect(const GameObject* gameObject, engine::Rect& rect) {
    // Cleared first, so a caller that gets false is left with an empty rectangle and not an old
    // one.
    rect = engine::Rect();
    if (!gameObject) return false;
    auto* rt = gameObject->GetComponent<RectTransform>();
    if (!rt) return false;
    // The true argument includes inactive canvases, so a hidden object is still measured through
    // its own canvas's camera. Without a canvas the camera is null.
    Canvas* canvas = gameObject->GetComponentInParent<Canvas>(true);
    Camera* camera = canvas ? canvas->EventCamera() : nullptr;
    // The bounds start inside out so that the first corner replaces them all. The maximum starts
    // at lowest(), since min() for a float is the smallest positive value and would be wrong for
    // corners at negative coordinates.
    float minX = std::numeric_limits<float>::max(), minY = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    for (const Vector3& corner : rt->GetWorldCorners()) {
        Vector2 p = RectTransformUtility::WorldToScreenPoint(camera, corner);
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    // The result is the upright box around the corners, larger than the object itself when that is
    // rotated. Corners from (10, 20) to (110, 60) give x 10, y 20, width 100, height 40.
    rect = engine::Rect::MinMaxRect(minX, minY, maxX, maxY);
    return true;
}

bool UIInspector::ScreenRect(const ElementMatch& match, engine::Rect& rect) {
    rect = engine::Rect();
    // A match can hold an element while its document has no panel, and the panel is needed to
    // convert to screen coordinates.
    if (!match || !match.document || !match.document->GetPanel()) return false;
    rect = match.document->GetPanel()->PanelToScreen(match.element->WorldBound());
    return true;
}

}  // namespace engine::UI
