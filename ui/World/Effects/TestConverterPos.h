#pragma once

#include <vector>

#include "engine/Behaviour.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Template.h"
#include "engine/Transform.h"

// A placement tool for designers: puts one copy of a template under each anchor (local
// position zero, no rotation, scale 1) to check how it sits, and clears them again.
class TestConverterPos : public engine::Behaviour {
public:
    engine::TemplateRef<> m_Template;
    std::vector<engine::Ref<engine::Transform>> m_Trs;

    void ClearPos();
    void TestPos();

    void Fields(engine::FieldVisitor& _Visitor) override;
};
