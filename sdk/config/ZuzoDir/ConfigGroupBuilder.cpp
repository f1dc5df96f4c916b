/*
 * Merges JSON objects by name into one group, so callers add the source that should prevail first;
 * input of another kind is ignored.
 */
#include "sdk/config/ZuzoDir/ConfigGroupBuilder.h"

namespace Nuvio::Sdk::ZuzoDir {

void ConfigGroupBuilder::TryAddValues(const Json& values) {
    if (!values.is_object()) return;
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (!_values.contains(it.key())) _values[it.key()] = it.value();
    }
}

ConfigGroup ConfigGroupBuilder::ToConfigGroup() const { return ConfigGroup(_id, std::nullopt, _type, _values); }

}  // namespace Nuvio::Sdk::ZuzoDir
