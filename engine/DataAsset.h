#pragma once

#include "engine/Asset.h"

namespace engine {

class FieldVisitor;

// Base of designer data held in its own file under content/Resources:
//   { "type": "LevelData", "fields": { "levelGoalStepCount": 12, ... } }
// A type registers by class name (DataAssetRegistry, OUTPOST_REGISTER_DATA_ASSET) and lists
// its fields once, like a component.
class DataAsset : public Asset {
public:
    virtual void Fields(FieldVisitor& visitor);
    // Once loaded (its fields filled) and whenever it is enabled again.
    virtual void OnEnable() {}
    // Before it is unloaded.
    virtual void OnDisable() {}

protected:
    DataAsset() = default;
};

}  // namespace engine
