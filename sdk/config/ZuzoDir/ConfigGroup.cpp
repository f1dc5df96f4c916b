/*
 * Holds a group's JSON content behind shared pointers to const, so copies are cheap and cannot
 * alter each other. The constructor accepts an object, JSON null or nothing, and the last two both
 * give empty variables. ToJson and FromJson write and read the stored form.
 */
#include "sdk/config/ZuzoDir/ConfigGroup.h"

#include <functional>

#include "sdk/config/ConfigExceptions.h"
#include "sdk/config/ZuzoDir/JsonRead.h"

namespace Nuvio::Sdk::ZuzoDir {

namespace {
// One empty object serves the groups without content, so Variables can dereference its pointer
// without a check.
const std::shared_ptr<const Json>& EmptyObject() {
    static const auto empty = std::make_shared<const Json>(Json::object());
    return empty;
}
}  // namespace

ConfigGroup::ConfigGroup(OptionalString id, OptionalString hash, OptionalString type, std::optional<Json> config)
    : _id(std::move(id)), _hash(std::move(hash)), _type(std::move(type)) {
    if (config) {
        if (!config->is_object() && !config->is_null()) {
            throw Configuration::ArgumentException(
                std::string("The content of a configuration group must be a JSON object, not ") +
                    Configuration::JsonKindName(*config) + ".",
                "config");
        }
        _config = std::make_shared<const Json>(std::move(*config));
    }
    // Points at the same object as the content and makes no copy.
    _variables = _config && _config->is_object() ? _config : EmptyObject();
}

bool ConfigGroup::operator==(const ConfigGroup& other) const {
    if (this == &other) return true;
    if (_id != other._id) return false;
    // Two hashes settle the matter without a look at the content: "a" against "b" is unequal even
    // when the contents agree.
    if (_hash && other._hash) return *_hash == *other._hash;
    return Configuration::DeepEquals(_config.get(), other._config.get());
}

size_t ConfigGroup::HashCode() const {
    size_t seed = _id ? std::hash<std::string>()(*_id) : 0;
    const size_t content = _config ? StructuralHash(*_config) : 0x2f;
    return seed * 31 + content;
}

Json ConfigGroup::ToJson() const {
    Json json = Json::object();
    json["Id"] = _id ? Json(*_id) : Json(nullptr);
    json["Hash"] = _hash ? Json(*_hash) : Json(nullptr);
    json["Type"] = _type ? Json(*_type) : Json(nullptr);
    json["Config"] = _config ? *_config : Json(nullptr);
    return json;
}

ConfigGroup ConfigGroup::FromJson(const Json& json) {
    JsonRead::RequireObject(json, "ConfigGroup");
    std::optional<Json> config;
    // A stored null is read as no content, so content that was JSON null does not come back as
    // such.
    if (const Json* c = JsonRead::Member(json, "Config"); c && !c->is_null()) config = *c;
    return ConfigGroup(JsonRead::OptString(json, "Id"), JsonRead::OptString(json, "Hash"),
                       JsonRead::OptString(json, "Type"), std::move(config));
}

}  // namespace Nuvio::Sdk::ZuzoDir
