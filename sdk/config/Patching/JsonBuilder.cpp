/*
 * Wraps a value in nested single-member objects, one for each part of a path, so that a change at
 * a path can be merged as ordinary object content. Build checks the whole path before it stores
 * the value and starts wrapping.
 */
#include "sdk/config/Patching/JsonBuilder.h"

#include "sdk/config/ConfigExceptions.h"

namespace Nuvio::Sdk::Configuration {

Json JsonBuilder::CreateWithProperty(const PropertyPath& propertyPath, Json value) {
    JsonBuilder builder;
    builder.Build(propertyPath, std::move(value));
    // A member is not moved implicitly on return; without std::move the whole tree would be
    // copied.
    return std::move(builder._currentToken);
}

void JsonBuilder::ThrowIfPathIsInvalid(const PropertyPath& propertyPath) {
    for (const auto& part : propertyPath.Parts()) {
        if (part.Kind == PropertyPath::PartKind::Index) {
            throw ArgumentException("Path contains index which is not supported.", "propertyPath");
        }
        if (part.Kind == PropertyPath::PartKind::Key && !part.IsTextKey()) {
            throw ArgumentException("Path contains non-string key which is not supported.", "propertyPath");
        }
    }
}

void JsonBuilder::Build(const PropertyPath& propertyPath, Json value) {
    ThrowIfPathIsInvalid(propertyPath);
    SetValue(std::move(value));
    const auto& parts = propertyPath.Parts();
    // Text keys carry Name too, so x["y"] with true gives {"y":true}, then {"x":{"y":true}}. An
    // empty path leaves the bare value.
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) VisitProperty(it->Name);
}

void JsonBuilder::VisitProperty(const std::string& name) {
    Json wrapper = Json::object();
    wrapper[name] = std::move(_currentToken);
    _currentToken = std::move(wrapper);
}

void JsonBuilder::SetValue(Json value) { _currentToken = std::move(value); }

}  // namespace Nuvio::Sdk::Configuration
