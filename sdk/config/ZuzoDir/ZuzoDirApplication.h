#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "sdk/config/ZuzoDir/ZuzoDirJson.h"

namespace Nuvio::Sdk::ZuzoDir {

// The ZuzoDir environment the application talks to (sent as "environment").
class ZuzoDirApplication {
public:
    explicit ZuzoDirApplication(OptionalString environmentName = std::nullopt)
        : _environmentName(std::move(environmentName)) {}
    const OptionalString& EnvironmentName() const { return _environmentName; }

private:
    OptionalString _environmentName;
};

// The JSON form of the environment resource: {"name": string or null}.
struct Environment {
    OptionalString Name;

    // Throws when the text is not JSON, not an object, or "name" is not a string/null.
    static Environment Parse(std::string_view text);
};

}  // namespace Nuvio::Sdk::ZuzoDir
