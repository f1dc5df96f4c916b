#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/Object.h"
#include "engine/UI/Document/VisualElement.h"

namespace engine::UI::Doc {

// A UI tree as content: a JSON document {"elements": [ ... ]} whose elements are
//   {"type": "Label", "name": "title", "classes": ["big"], "text": "...", "value": ...,
//    "label": "...", "pickingMode": "ignore", "enabled": false,
//    "style": {"display": "none", "visibility": "hidden", "opacity": 0.5,
//              "position": "absolute", "left": 0, "top": "10%", "width": "100%", "height": 40,
//              "padding": [top, right, bottom, left] or one number, "paddingTop": 4, ...,
//              "margin": ..., "flexDirection": "column-reverse", "flexGrow": 1,
//              "justifyContent": "center", "alignItems": "stretch", "alignSelf": "center",
//              "backgroundColor": "#RRGGBBAA" or [r, g, b, a], "color": ..., "fontSize": 20},
//    "children": [ ... ]}
// Types: VisualElement (the default), Label, Button, TextField, IntegerField, and any type
// registered by code. Unknown types, keys and values are reported when the asset is read and
// then ignored.
class VisualTreeAsset : public Object {
public:
    using Factory = std::function<std::shared_ptr<VisualElement>()>;

    // Null, with an error naming the asset, when the text is not such a document.
    static std::shared_ptr<VisualTreeAsset> FromJson(std::string_view text, std::string name);
    static std::shared_ptr<VisualTreeAsset> FromDocument(const nlohmann::json& document, std::string name);

    // Adds a copy of the tree's top elements under the target.
    void CloneTree(VisualElement* target) const;
    // A copy of the tree inside a new container element that lets pointers through.
    std::shared_ptr<VisualElement> Instantiate() const;

    static void RegisterElementType(std::string typeName, Factory factory);

private:
    nlohmann::json m_elements = nlohmann::json::array();
};

}  // namespace engine::UI::Doc
