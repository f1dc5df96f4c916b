/*
 * Applies one stored value to a config through JsonMerger, either to the whole config or at a
 * property path. The merge settings are fixed at construction, and the result tells the caller
 * whether to count the config as changed.
 */
#include "sdk/config/Patching/MergePatchOperation.h"

#include <exception>

#include "sdk/config/ConfigExceptions.h"

namespace Nuvio::Sdk::Configuration {

MergePatchOperation::MergePatchOperation(std::string targetConfigId, PropertyPath propertyPath, Json newValue)
    : _targetConfigId(std::move(targetConfigId)),
      _propertyPath(std::move(propertyPath)),
      _mergeSettings{MergeArrayHandling::Replace, MergeNullValueHandling::Merge, PropertyNameComparison::Ordinal},
      _newValue(std::move(newValue)) {}

bool MergePatchOperation::ApplyTo(Json* config) {
    if (!config) throw ArgumentNullException("config");
    if (_propertyPath.IsEmpty()) {
        // This check sits outside the try block, so its exception reaches the caller unwrapped.
        if (!_newValue.is_object()) {
            throw InvalidCastException(std::string("A whole-config merge needs a JSON object, not ") +
                                       JsonKindName(_newValue) + ".");
        }
        return JsonMerger::Merge(*config, _newValue, _mergeSettings);
    }
    try {
        return JsonMerger::Merge(*config, _newValue, _propertyPath, _mergeSettings);
    } catch (const std::exception&) {
        // The original exception stays nested inside the new one. An index in the path, for
        // example, is refused by JsonBuilder, and that ArgumentException travels on under the
        // config id and path.
        std::throw_with_nested(InvalidOperationException("Failed to apply merge operation.\nConfigId: '" +
                                                         _targetConfigId + "'\nPath: '" + _propertyPath.ToString() +
                                                         "'"));
    }
}

}  // namespace Nuvio::Sdk::Configuration
