#pragma once

#include "engine/DataAsset.h"
#include "engine/NamedTypeRegistry.h"

namespace engine {

// Data-asset types by class name, so a file's "type" can make one. Use
// OUTPOST_REGISTER_DATA_ASSET (engine/TypeRegistration.h) rather than calling this.
class DataAssetRegistry : public NamedTypeRegistry<DataAsset, DataAssetRegistry> {
public:
    static constexpr const char* c_Kind = "Data asset";
};

}  // namespace engine
