#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Color.h"
#include "engine/DataAsset.h"
#include "engine/UI/Document/ElementStyle.h"
#include "engine/UI/Document/VisualElement.h"

namespace engine {
class FieldVisitor;
}

namespace engine::UI::Doc {

// The style an element template sets; what it leaves out keeps the element's default.
// Lengths are texts: "auto", "40" (or "40px") panel units, "50%".
struct StyleTemplate {
    std::optional<DisplayStyle> display;
    std::optional<Visibility> visibility;
    std::optional<float> opacity;
    std::optional<PositionType> position;
    std::optional<std::string> left, top, right, bottom, width, height;
    std::optional<float> padding, paddingLeft, paddingTop, paddingRight, paddingBottom;
    std::optional<float> margin, marginLeft, marginTop, marginRight, marginBottom;
    std::optional<FlexDirection> flexDirection;
    std::optional<float> flexGrow;
    std::optional<Justify> justifyContent;
    std::optional<Align> alignItems, alignSelf;
    std::optional<engine::Color> backgroundColor, color;
    std::optional<float> fontSize;

    void Fields(engine::FieldVisitor& v);
};

// One element of a tree: its type (VisualElement, Label, Button, TextField, IntegerField,
// or a type registered by code), name, classes, text, value (a text; a whole number for an
// IntegerField), label, picking, enabled flag, style and children.
struct ElementTemplate {
    std::string type = "VisualElement";
    std::string name;
    std::vector<std::string> classes;
    std::string text;
    std::string value;
    std::string label;
    PickingMode pickingMode = PickingMode::Position;
    bool enabled = true;
    StyleTemplate style;
    std::vector<ElementTemplate> children;

    void Fields(engine::FieldVisitor& v);
};

// A UI tree as content, a data asset:
//   {"type": "VisualTreeAsset", "fields": {"m_Elements": [
//      {"type": "Label", "name": "title", "classes": ["big"], "text": "Loading",
//       "style": {"height": "40", "width": "100%", "paddingTop": 8, "flexDirection": "Row",
//                 "backgroundColor": "#000000CC", "display": "None"},
//       "children": [...]}]}}
// Unknown element types and unreadable lengths are reported once the asset is read, and
// read as a plain element / an automatic length.
class VisualTreeAsset : public DataAsset {
public:
    using Factory = std::function<std::shared_ptr<VisualElement>()>;

    // A tree from the JSON of its fields ({"m_Elements": [...]}), for code and tests; null,
    // with an error naming it, when the text is not a JSON object.
    static std::shared_ptr<VisualTreeAsset> FromJson(std::string_view json, std::string name);

    // Adds a copy of the tree's top elements under the target.
    void CloneTree(VisualElement* target) const;
    // A copy of the tree inside a new container element that lets pointers through.
    std::shared_ptr<VisualElement> Instantiate() const;

    static void RegisterElementType(std::string typeName, Factory factory);

    void Fields(engine::FieldVisitor& v) override;
    // Reports what will be ignored.
    void OnEnable() override;

    std::vector<ElementTemplate> m_Elements;
};

}  // namespace engine::UI::Doc
