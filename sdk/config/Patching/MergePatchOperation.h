#pragma once

#include <string>

#include "sdk/config/Patching/IPatchOperation.h"
#include "sdk/config/Patching/JsonMerger.h"
#include "sdk/config/Patching/PropertyPath.h"

namespace Nuvio::Sdk::Configuration {

// Merges a JSON value into one config, at a property path (the whole object when the
// path is empty). Arrays are replaced, nulls merged, names compared exactly.
class MergePatchOperation final : public IPatchOperation {
public:
    MergePatchOperation(std::string targetConfigId, PropertyPath propertyPath, Json newValue);

    const std::string& TargetConfigId() const override { return _targetConfigId; }
    const PropertyPath& GetPropertyPath() const { return _propertyPath; }
    const JsonMergeSettings& MergeSettings() const { return _mergeSettings; }
    const Json& NewValue() const { return _newValue; }

    bool ApplyTo(Json* config) override;

private:
    std::string _targetConfigId;
    PropertyPath _propertyPath;
    JsonMergeSettings _mergeSettings;
    Json _newValue;
};

}  // namespace Nuvio::Sdk::Configuration
