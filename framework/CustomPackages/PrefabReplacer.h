#pragma once

#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/FieldVisitor.h"
#include "engine/Template.h"

namespace CustomPackages {

// Settings of the level-editing tool that swaps scene objects for templates: the templates
// it may use and the object names it leaves alone. Nothing in the game reads them.
class PrefabReplacer : public engine::Behaviour {
public:
    std::vector<engine::TemplateRef<>> m_Prefabs;
    std::vector<std::string> m_ExcludedNames;

    void Fields(engine::FieldVisitor& _Visitor) override {
        _Visitor.Field("m_Prefabs", m_Prefabs);
        _Visitor.Field("m_ExcludedNames", m_ExcludedNames);
    }
};

}  // namespace CustomPackages
