#pragma once

#include <vector>

#include "engine/Behaviour.h"
#include "engine/DataAsset.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"

// Designer data for debugging sessions: the resource types a cheat menu can hand out.
// No game code reads it.
class Cheats : public engine::Behaviour {
public:
    // Resource-type data assets, by resources path. Held as data assets of any type until
    // the resource-type asset exists; content names them the same way either way.
    std::vector<engine::Ref<engine::DataAsset>> currencies;

    void Fields(engine::FieldVisitor& v) override { v.Field("currencies", currencies); }
};
