#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "sdk/config/ZuzoDir/ZuzoDirJson.h"

namespace Nuvio::Sdk::ZuzoDir {

// One configuration group: a named, typed JSON object of variables. Immutable; copies
// share the content.
class ConfigGroup {
public:
    static constexpr const char* c_GeneralGroupId = "general";

    // Throws Configuration::ArgumentException when `config` is present and is neither
    // a JSON object nor JSON null.
    ConfigGroup(OptionalString id, OptionalString hash, OptionalString type, std::optional<Json> config);

    const OptionalString& Id() const { return _id; }
    const OptionalString& Hash() const { return _hash; }
    const OptionalString& Type() const { return _type; }
    // The content; null for none.
    const Json* Config() const { return _config.get(); }
    // `Config` as a map of variable name to value: always a JSON object, empty when the
    // content is none or JSON null.
    const Json& Variables() const { return *_variables; }

    bool HasId(std::string_view id) const { return _id && *_id == id; }

    // Equal ids and, when both have a hash, equal hashes; when either has none, equal
    // content (structural JSON equality).
    bool operator==(const ConfigGroup& other) const;
    bool operator!=(const ConfigGroup& other) const { return !(*this == other); }
    // Combines the id and the structural hash of the content.
    size_t HashCode() const;

    // {"Id":…,"Hash":…,"Type":…,"Config":…}, the stored form.
    Json ToJson() const;
    // Reads the stored form: member names match case-insensitively, missing members
    // are none. Throws on a member of the wrong kind.
    static ConfigGroup FromJson(const Json& json);

private:
    OptionalString _id;
    OptionalString _hash;
    OptionalString _type;
    std::shared_ptr<const Json> _config;
    std::shared_ptr<const Json> _variables;
};

using ConfigGroupList = std::vector<ConfigGroup>;

}  // namespace Nuvio::Sdk::ZuzoDir
