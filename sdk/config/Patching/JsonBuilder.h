#pragma once

#include <string>

#include "sdk/config/Json.h"
#include "sdk/config/Patching/PropertyPath.h"

namespace Nuvio::Sdk::Configuration {

// Builds the JSON object that holds a value at a property path, from the innermost part
// outwards: the path a.b and the value 5 give {"a":{"b":5}}.
class JsonBuilder {
public:
    static Json CreateWithProperty(const PropertyPath& propertyPath, Json value);
    // An index part raises "Path contains index which is not supported."; a key that is
    // not text raises "Path contains non-string key which is not supported.".
    static void ThrowIfPathIsInvalid(const PropertyPath& propertyPath);

    void Build(const PropertyPath& propertyPath, Json value);
    void VisitProperty(const std::string& name);
    void SetValue(Json value);
    const Json& Result() const { return _currentToken; }

private:
    Json _currentToken;
};

}  // namespace Nuvio::Sdk::Configuration
