#pragma once

#include <vector>

#include "engine/Material.h"
#include "engine/Ref.h"
#include "engine/rendering/Renderer.h"
#include "gameplay/world/Transformation.h"

// Replaces shared material slots of renderers: slot i takes m_NewMats[i] wherever that
// entry is set.
class Transformation_SwapMat : public Transformation {
public:
    std::vector<engine::Ref<engine::Renderer>> m_Renderers;
    std::vector<engine::Ref<engine::Material>> m_NewMats;

    void Play(bool _Immediate) override;
    void Fields(engine::FieldVisitor& _Visitor) override;
};
