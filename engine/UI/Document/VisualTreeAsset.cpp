/*
 * Turns UI tree templates, read from JSON fields, into live elements. Reading an asset ends in
 * OnEnable, where Check walks the templates and warns about what Build will replace or read only
 * in part. CloneTree and Instantiate then run Build, which finds a factory by type name, fills in
 * the element and recurses into the children. Both passes use the same factory table, so a custom
 * type should be registered before an asset that names it is enabled, or it is reported as
 * unknown.
 */
#include "engine/UI/Document/VisualTreeAsset.h"

#include <map>

#include "engine/Debug.h"
#include "engine/FieldVisitor.h"
#include "engine/JsonUtility.h"
#include "engine/TypeRegistration.h"
#include "engine/UI/Document/Button.h"
#include "engine/UI/Document/IntegerField.h"
#include "engine/UI/Document/Label.h"
#include "engine/UI/Document/TextField.h"

namespace engine::UI::Doc {
namespace {

std::map<std::string, VisualTreeAsset::Factory, std::less<>>& Factories() {
    // Built on first use and never destroyed, so registration works from static initializers and
    // lookups still work during shutdown.
    static auto* table = [] {
        auto* t = new std::map<std::string, VisualTreeAsset::Factory, std::less<>>();
        (*t)["VisualElement"] = [] { return std::make_shared<VisualElement>(); };
        (*t)["Label"] = [] { return std::make_shared<Label>(); };
        (*t)["Button"] = [] { return std::make_shared<Button>(); };
        (*t)["TextField"] = [] { return std::make_shared<TextField>(); };
        (*t)["IntegerField"] = [] { return std::make_shared<IntegerField>(); };
        return t;
    }();
    return *table;
}

void ApplyLength(const std::optional<std::string>& text, Length& out) {
    // An absent text leaves the element's own length alone. The result of Parse is not looked at
    // here because Check has already reported unreadable texts.
    if (text) Length::Parse(*text, out);
}

void ApplyStyle(const StyleTemplate& t, ElementStyle& s) {
    if (t.display) s.display = *t.display;
    if (t.visibility) s.visibility = *t.visibility;
    if (t.opacity) s.opacity = *t.opacity;
    if (t.position) s.position = *t.position;
    ApplyLength(t.left, s.left);
    ApplyLength(t.top, s.top);
    ApplyLength(t.right, s.right);
    ApplyLength(t.bottom, s.bottom);
    ApplyLength(t.width, s.width);
    ApplyLength(t.height, s.height);
    // The shorthand must be applied before the single sides so that they can override it: padding
    // 8 with paddingTop 2 gives 2 at the top and 8 elsewhere. Margin below works the same way.
    if (t.padding) s.paddingLeft = s.paddingTop = s.paddingRight = s.paddingBottom = *t.padding;
    if (t.paddingLeft) s.paddingLeft = *t.paddingLeft;
    if (t.paddingTop) s.paddingTop = *t.paddingTop;
    if (t.paddingRight) s.paddingRight = *t.paddingRight;
    if (t.paddingBottom) s.paddingBottom = *t.paddingBottom;
    if (t.margin) s.marginLeft = s.marginTop = s.marginRight = s.marginBottom = *t.margin;
    if (t.marginLeft) s.marginLeft = *t.marginLeft;
    if (t.marginTop) s.marginTop = *t.marginTop;
    if (t.marginRight) s.marginRight = *t.marginRight;
    if (t.marginBottom) s.marginBottom = *t.marginBottom;
    if (t.flexDirection) s.flexDirection = *t.flexDirection;
    if (t.flexGrow) s.flexGrow = *t.flexGrow;
    if (t.justifyContent) s.justifyContent = *t.justifyContent;
    if (t.alignItems) s.alignItems = *t.alignItems;
    if (t.alignSelf) s.alignSelf = *t.alignSelf;
    if (t.backgroundColor) s.backgroundColor = *t.backgroundColor;
    if (t.color) s.color = *t.color;
    if (t.fontSize) s.fontSize = *t.fontSize;
}

// Builds the element and its whole subtree while it is still outside any panel, so nothing is
// marked dirty until the caller adds the result to a tree.
std::shared_ptr<VisualElement> Build(const ElementTemplate& t) {
    auto& factories = Factories();
    auto factory = factories.find(t.type);
    if (factory == factories.end()) factory = factories.find("VisualElement");
    std::shared_ptr<VisualElement> e = factory->second();
    e->SetName(t.name);
    for (const std::string& c : t.classes) e->AddToClassList(c);
    // The first cast that fits decides how the texts are used, so the order of the tests matters.
    // Registered types that derive from one of these classes are filled in the same way; for other
    // types text, value and label have no effect.
    if (auto* field = dynamic_cast<IntegerField*>(e.get())) {
        // An empty value keeps the field's initial number. Otherwise the leading digits count:
        // "12px" gives 12 and "abc" gives 0, both reported by Check.
        if (!t.value.empty()) field->SetValueWithoutNotify(static_cast<int32_t>(std::strtol(t.value.c_str(), nullptr, 10)));
        field->SetLabel(t.label);
    } else if (auto* text = dynamic_cast<TextField*>(e.get())) {
        // The value wins over the text, which serves only as a fallback when the value is empty.
        text->SetValueWithoutNotify(t.value.empty() ? t.text : t.value);
        text->SetLabel(t.label);
    } else if (auto* text = dynamic_cast<TextElement*>(e.get())) {
        text->SetText(t.text);
    }
    e->SetPickingMode(t.pickingMode);
    e->SetEnabled(t.enabled);
    ApplyStyle(t.style, e->Style());
    for (const ElementTemplate& child : t.children) e->Add(Build(child));
    return e;
}

// Only warns and changes nothing; the templates keep their texts, and Build applies the fallbacks
// on its own. Recurses so that nested elements are covered too.
void Check(const std::string& asset, const ElementTemplate& t) {
    auto warn = [&](const std::string& what) {
        Debug::LogWarning("UI document '" + asset + "': element '" + t.name + "': " + what);
    };
    if (Factories().find(t.type) == Factories().end()) warn("unknown element type '" + t.type + "'; read as VisualElement");
    const std::pair<const char*, const std::optional<std::string>*> lengths[] = {
        {"left", &t.style.left},   {"top", &t.style.top},     {"right", &t.style.right},
        {"bottom", &t.style.bottom}, {"width", &t.style.width}, {"height", &t.style.height}};
    for (const auto& [key, text] : lengths) {
        Length ignored;
        if (*text && !Length::Parse(**text, ignored)) warn("bad length \"" + **text + "\" for '" + key + "'; read as auto");
    }
    if (t.type == "IntegerField" && !t.value.empty()) {
        char* end = nullptr;
        std::strtol(t.value.c_str(), &end, 10);
        // strtol stops at the first character it cannot use, so anything left over means the text
        // is not purely a number: for "12px" it stops at "p".
        if (*end != '\0') warn("value \"" + t.value + "\" is not a whole number");
    }
    for (const ElementTemplate& child : t.children) Check(asset, child);
}

}  // namespace

// These keys are the names written in the asset's JSON, so renaming one breaks existing assets. A
// key that is left out keeps its optional empty, which ApplyStyle skips.
void StyleTemplate::Fields(engine::FieldVisitor& v) {
    v.Field("display", display);
    v.Field("visibility", visibility);
    v.Field("opacity", opacity);
    v.Field("position", position);
    v.Field("left", left);
    v.Field("top", top);
    v.Field("right", right);
    v.Field("bottom", bottom);
    v.Field("width", width);
    v.Field("height", height);
    v.Field("padding", padding);
    v.Field("paddingLeft", paddingLeft);
    v.Field("paddingTop", paddingTop);
    v.Field("paddingRight", paddingRight);
    v.Field("paddingBottom", paddingBottom);
    v.Field("margin", margin);
    v.Field("marginLeft", marginLeft);
    v.Field("marginTop", marginTop);
    v.Field("marginRight", marginRight);
    v.Field("marginBottom", marginBottom);
    v.Field("flexDirection", flexDirection);
    v.Field("flexGrow", flexGrow);
    v.Field("justifyContent", justifyContent);
    v.Field("alignItems", alignItems);
    v.Field("alignSelf", alignSelf);
    v.Field("backgroundColor", backgroundColor);
    v.Field("color", color);
    v.Field("fontSize", fontSize);
}

void ElementTemplate::Fields(engine::FieldVisitor& v) {
    v.Field("type", type);
    v.Field("name", name);
    v.Field("classes", classes);
    v.Field("text", text);
    v.Field("value", value);
    v.Field("label", label);
    v.Field("pickingMode", pickingMode);
    v.Field("enabled", enabled);
    v.Field("style", style);
    // Children are templates themselves and are read with these same keys, to any depth.
    v.Field("children", children);
}

void VisualTreeAsset::Fields(engine::FieldVisitor& v) { v.Field("m_Elements", m_Elements); }

void VisualTreeAsset::OnEnable() {
    // The path is preferred in warnings, with the name standing in for assets that have none, such
    // as those from FromJson unless a path is set.
    const std::string name = Path().empty() ? Name() : Path();
    for (const ElementTemplate& t : m_Elements) Check(name, t);
}

// Registering a name again replaces its factory, built-in names included. The factory must return
// an element, because Build uses the result without a null check.
void VisualTreeAsset::RegisterElementType(std::string typeName, Factory factory) {
    Factories()[std::move(typeName)] = std::move(factory);
}

std::shared_ptr<VisualTreeAsset> VisualTreeAsset::FromJson(std::string_view json, std::string name) {
    auto asset = std::make_shared<VisualTreeAsset>();
    asset->SetName(name);
    try {
        JsonUtility::FromJsonOverwrite(json, *asset);
    } catch (const JsonUtilityError& e) {
        Debug::LogError("UI document '" + name + "' could not be read (" + e.what() + "); nothing loaded");
        return nullptr;
    }
    // Called by hand so that a tree made from text gets the same checks and warnings as a loaded
    // asset.
    asset->OnEnable();
    return asset;
}

// Each call builds fresh elements and appends them after the target's existing children, so
// changes to one copy reach neither the asset nor other copies.
void VisualTreeAsset::CloneTree(VisualElement* target) const {
    if (!target) return;
    for (const ElementTemplate& t : m_Elements) target->Add(Build(t));
}

std::shared_ptr<VisualElement> VisualTreeAsset::Instantiate() const {
    auto container = std::make_shared<VisualElement>(Name() + "-container");
    container->SetPickingMode(PickingMode::Ignore);
    CloneTree(container.get());
    return container;
}

}  // namespace engine::UI::Doc

OUTPOST_REGISTER_DATA_ASSET(engine::UI::Doc::VisualTreeAsset)
