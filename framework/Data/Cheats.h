#pragma once

#include <string>
#include <vector>

#include "engine/Behaviour.h"

// Designer data for debugging sessions: the resource types a cheat menu can hand out.
// No game code reads it.
class Cheats : public engine::Behaviour {
public:
    std::vector<std::string> currencies;  // resource-type data assets, by resources path

    template <class V>
    void Fields(V& v) {
        v.Field("currencies", currencies);
    }
};
