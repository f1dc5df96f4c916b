#include "engine/UI/Document/VisualTreeAsset.h"

#include <map>
#include <sstream>

#include "engine/ColorUtility.h"
#include "engine/Debug.h"
#include "engine/UI/Document/Button.h"
#include "engine/UI/Document/IntegerField.h"
#include "engine/UI/Document/Label.h"
#include "engine/UI/Document/TextField.h"

namespace engine::UI::Doc {
namespace {

using json = nlohmann::json;

std::map<std::string, VisualTreeAsset::Factory, std::less<>>& Factories() {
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

// Reports problems while an asset is read; silent when cloning an asset already read.
struct Reader {
    const std::string* asset = nullptr;  // null: silent

    void Warn(const std::string& what) const {
        if (asset) Debug::LogWarning("UI document '" + *asset + "': " + what);
    }
};

bool ReadLength(const json& v, Length& out) {
    if (v.is_number()) {
        out = Length::Pixels(v.get<float>());
        return true;
    }
    if (!v.is_string()) return false;
    std::string s = v.get<std::string>();
    if (s == "auto") {
        out = Length::Auto();
        return true;
    }
    try {
        size_t used = 0;
        float number = std::stof(s, &used);
        std::string unit = s.substr(used);
        if (unit == "%") {
            out = Length::Percent(number);
            return true;
        }
        if (unit.empty() || unit == "px") {
            out = Length::Pixels(number);
            return true;
        }
    } catch (const std::exception&) {
    }
    return false;
}

bool ReadColor(const json& v, engine::Color& out) {
    if (v.is_string()) return ColorUtility::TryParseHtmlString(v.get<std::string>(), out);
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        for (const auto& c : v)
            if (!c.is_number()) return false;
        out = engine::Color(v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() == 4 ? v[3].get<float>() : 1.0f);
        return true;
    }
    return false;
}

// Four edges from one number or [top, right, bottom, left].
bool ReadEdges(const json& v, float& top, float& right, float& bottom, float& left) {
    if (v.is_number()) {
        top = right = bottom = left = v.get<float>();
        return true;
    }
    if (v.is_array() && v.size() == 4) {
        for (const auto& c : v)
            if (!c.is_number()) return false;
        top = v[0].get<float>();
        right = v[1].get<float>();
        bottom = v[2].get<float>();
        left = v[3].get<float>();
        return true;
    }
    return false;
}

template <class E>
bool ReadEnum(const json& v, const std::map<std::string, E, std::less<>>& names, E& out) {
    if (!v.is_string()) return false;
    auto it = names.find(v.get<std::string>());
    if (it == names.end()) return false;
    out = it->second;
    return true;
}

bool ReadNumber(const json& v, float& out) {
    if (!v.is_number()) return false;
    out = v.get<float>();
    return true;
}

void ReadStyle(const json& style, ElementStyle& s, const Reader& reader) {
    static const std::map<std::string, FlexDirection, std::less<>> directions{
        {"column", FlexDirection::Column},
        {"column-reverse", FlexDirection::ColumnReverse},
        {"row", FlexDirection::Row},
        {"row-reverse", FlexDirection::RowReverse}};
    static const std::map<std::string, Justify, std::less<>> justify{{"flex-start", Justify::FlexStart},
                                                                     {"center", Justify::Center},
                                                                     {"flex-end", Justify::FlexEnd},
                                                                     {"space-between", Justify::SpaceBetween}};
    static const std::map<std::string, Align, std::less<>> align{{"auto", Align::Auto},
                                                                 {"flex-start", Align::FlexStart},
                                                                 {"center", Align::Center},
                                                                 {"flex-end", Align::FlexEnd},
                                                                 {"stretch", Align::Stretch}};
    static const std::map<std::string, DisplayStyle, std::less<>> display{{"flex", DisplayStyle::Flex},
                                                                          {"none", DisplayStyle::None}};
    static const std::map<std::string, Visibility, std::less<>> visibility{{"visible", Visibility::Visible},
                                                                           {"hidden", Visibility::Hidden}};
    static const std::map<std::string, PositionType, std::less<>> position{{"relative", PositionType::Relative},
                                                                           {"absolute", PositionType::Absolute}};
    if (!style.is_object()) {
        reader.Warn("a style is not an object");
        return;
    }
    for (const auto& [key, v] : style.items()) {
        bool ok = true;
        if (key == "display") ok = ReadEnum(v, display, s.display);
        else if (key == "visibility") ok = ReadEnum(v, visibility, s.visibility);
        else if (key == "opacity") ok = ReadNumber(v, s.opacity);
        else if (key == "position") ok = ReadEnum(v, position, s.position);
        else if (key == "left") ok = ReadLength(v, s.left);
        else if (key == "top") ok = ReadLength(v, s.top);
        else if (key == "right") ok = ReadLength(v, s.right);
        else if (key == "bottom") ok = ReadLength(v, s.bottom);
        else if (key == "width") ok = ReadLength(v, s.width);
        else if (key == "height") ok = ReadLength(v, s.height);
        else if (key == "padding") ok = ReadEdges(v, s.paddingTop, s.paddingRight, s.paddingBottom, s.paddingLeft);
        else if (key == "paddingTop") ok = ReadNumber(v, s.paddingTop);
        else if (key == "paddingRight") ok = ReadNumber(v, s.paddingRight);
        else if (key == "paddingBottom") ok = ReadNumber(v, s.paddingBottom);
        else if (key == "paddingLeft") ok = ReadNumber(v, s.paddingLeft);
        else if (key == "margin") ok = ReadEdges(v, s.marginTop, s.marginRight, s.marginBottom, s.marginLeft);
        else if (key == "marginTop") ok = ReadNumber(v, s.marginTop);
        else if (key == "marginRight") ok = ReadNumber(v, s.marginRight);
        else if (key == "marginBottom") ok = ReadNumber(v, s.marginBottom);
        else if (key == "marginLeft") ok = ReadNumber(v, s.marginLeft);
        else if (key == "flexDirection") ok = ReadEnum(v, directions, s.flexDirection);
        else if (key == "flexGrow") ok = ReadNumber(v, s.flexGrow);
        else if (key == "justifyContent") ok = ReadEnum(v, justify, s.justifyContent);
        else if (key == "alignItems") ok = ReadEnum(v, align, s.alignItems);
        else if (key == "alignSelf") ok = ReadEnum(v, align, s.alignSelf);
        else if (key == "backgroundColor") ok = ReadColor(v, s.backgroundColor);
        else if (key == "color") ok = ReadColor(v, s.color);
        else if (key == "fontSize") ok = ReadNumber(v, s.fontSize);
        else {
            reader.Warn("unknown style property '" + key + "'");
            continue;
        }
        if (!ok) reader.Warn("bad value " + v.dump() + " for style property '" + key + "'");
    }
}

std::shared_ptr<VisualElement> Build(const json& node, const Reader& reader) {
    if (!node.is_object()) {
        reader.Warn("an element is not an object; skipped");
        return nullptr;
    }
    std::string type = "VisualElement";
    if (auto it = node.find("type"); it != node.end()) {
        if (it->is_string()) {
            type = it->get<std::string>();
        } else {
            reader.Warn("an element type is not a text");
        }
    }
    auto& factories = Factories();
    auto factory = factories.find(type);
    if (factory == factories.end()) {
        reader.Warn("unknown element type '" + type + "'; read as VisualElement");
        factory = factories.find("VisualElement");
    }
    std::shared_ptr<VisualElement> e = factory->second();
    for (const auto& [key, v] : node.items()) {
        if (key == "type" || key == "children") continue;
        if (key == "name" && v.is_string()) {
            e->SetName(v.get<std::string>());
        } else if (key == "classes" && v.is_array()) {
            for (const auto& c : v)
                if (c.is_string()) e->AddToClassList(c.get<std::string>());
        } else if (key == "classes" && v.is_string()) {
            std::istringstream words(v.get<std::string>());
            for (std::string c; words >> c;) e->AddToClassList(c);
        } else if (key == "text" && v.is_string()) {
            if (auto* t = dynamic_cast<TextElement*>(e.get())) {
                t->SetText(v.get<std::string>());
            } else {
                reader.Warn("'text' on a " + type + " ignored");
            }
        } else if (key == "value") {
            if (auto* f = dynamic_cast<IntegerField*>(e.get()); f && v.is_number_integer()) {
                f->SetValueWithoutNotify(v.get<int32_t>());
            } else if (auto* t = dynamic_cast<TextField*>(e.get()); t && v.is_string()) {
                t->SetValueWithoutNotify(v.get<std::string>());
            } else {
                reader.Warn("bad 'value' " + v.dump() + " on a " + type);
            }
        } else if (key == "label" && v.is_string()) {
            if (auto* f = dynamic_cast<IntegerField*>(e.get())) f->SetLabel(v.get<std::string>());
            else if (auto* t = dynamic_cast<TextField*>(e.get())) t->SetLabel(v.get<std::string>());
            else reader.Warn("'label' on a " + type + " ignored");
        } else if (key == "pickingMode" && v.is_string() && (v == "position" || v == "ignore")) {
            e->SetPickingMode(v == "ignore" ? PickingMode::Ignore : PickingMode::Position);
        } else if (key == "enabled" && v.is_boolean()) {
            e->SetEnabled(v.get<bool>());
        } else if (key == "style") {
            ReadStyle(v, e->Style(), reader);
        } else {
            reader.Warn("unknown or bad element key '" + key + "'");
        }
    }
    if (auto it = node.find("children"); it != node.end()) {
        if (it->is_array()) {
            for (const auto& child : *it)
                if (auto c = Build(child, reader)) e->Add(std::move(c));
        } else {
            reader.Warn("'children' is not a list");
        }
    }
    return e;
}

}  // namespace

void VisualTreeAsset::RegisterElementType(std::string typeName, Factory factory) {
    Factories()[std::move(typeName)] = std::move(factory);
}

std::shared_ptr<VisualTreeAsset> VisualTreeAsset::FromJson(std::string_view text, std::string name) {
    json document = json::parse(text.begin(), text.end(), nullptr, false);
    if (document.is_discarded()) {
        Debug::LogError("UI document '" + name + "' is not valid JSON; nothing loaded");
        return nullptr;
    }
    return FromDocument(document, std::move(name));
}

std::shared_ptr<VisualTreeAsset> VisualTreeAsset::FromDocument(const nlohmann::json& document, std::string name) {
    if (!document.is_object() || !document.contains("elements") || !document["elements"].is_array()) {
        Debug::LogError("UI document '" + name + "' has no \"elements\" list; nothing loaded");
        return nullptr;
    }
    auto asset = std::make_shared<VisualTreeAsset>();
    asset->SetName(name);
    asset->m_elements = document["elements"];
    // Read once to report what will be ignored.
    Reader reader{&name};
    for (const auto& node : asset->m_elements) Build(node, reader);
    return asset;
}

void VisualTreeAsset::CloneTree(VisualElement* target) const {
    if (!target) return;
    Reader silent;
    for (const auto& node : m_elements)
        if (auto e = Build(node, silent)) target->Add(std::move(e));
}

std::shared_ptr<VisualElement> VisualTreeAsset::Instantiate() const {
    auto container = std::make_shared<VisualElement>(Name() + "-container");
    container->SetPickingMode(PickingMode::Ignore);
    CloneTree(container.get());
    return container;
}

}  // namespace engine::UI::Doc
