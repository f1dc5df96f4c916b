#pragma once

#include <vector>

#include "engine/Behaviour.h"
#include "engine/FieldVisitor.h"
#include "engine/Template.h"

// Holds the object templates a side path may be populated with; it does nothing at start or
// per frame.
class SidePathPopulate : public engine::Behaviour {
public:
    std::vector<engine::TemplateRef<>> m_Prefabs;  // designer-set, by resources path

    void Fields(engine::FieldVisitor& v) override { v.Field("m_Prefabs", m_Prefabs); }
};
