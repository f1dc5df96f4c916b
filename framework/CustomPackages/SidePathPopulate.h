#pragma once

#include <string>
#include <vector>

#include "engine/Behaviour.h"

// Holds the object templates a side path may be populated with; it does nothing at start or
// per frame.
class SidePathPopulate : public engine::Behaviour {
public:
    std::vector<std::string> m_Prefabs;  // object templates, by resources path

    template <class V>
    void Fields(V& v) {
        v.Field("m_Prefabs", m_Prefabs);
    }
};
