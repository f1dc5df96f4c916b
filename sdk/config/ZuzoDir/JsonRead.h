#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/config/ZuzoDir/ZuzoDirJson.h"

namespace Nuvio::Sdk::ZuzoDir {

// Lenient readers for the JSON forms of ZuzoDir: a missing member or JSON null reads as
// none or empty; a member of the wrong kind throws Configuration::JsonSerializationException.
struct JsonRead {
    // Throws unless the value is an object.
    static void RequireObject(const Json& json, std::string_view what);
    // The member with exactly that name, else the first whose name matches ignoring
    // ASCII case; null when absent.
    static const Json* Member(const Json& object, std::string_view name);
    // The member with exactly that name only.
    static const Json* ExactMember(const Json& object, std::string_view name);

    static OptionalString OptString(const Json& object, std::string_view name, bool caseInsensitive = true);
    static std::string String(const Json& object, std::string_view name, bool caseInsensitive = true);
    static std::vector<std::string> StringArray(const Json& object, std::string_view name,
                                                bool caseInsensitive = true);
    static std::string AsString(const Json& value, std::string_view what);
};

}  // namespace Nuvio::Sdk::ZuzoDir
