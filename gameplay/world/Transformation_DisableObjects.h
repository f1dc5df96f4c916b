/*
 * Declares a transformation that has no duration or routine of its own: its whole effect happens
 * inside the Play call.
 */
#pragma once

#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "gameplay/world/Transformation.h"

// Deactivates objects. At once, animated or not.
class Transformation_DisableObjects : public Transformation {
public:
    std::vector<engine::Ref<engine::GameObject>> m_Objects;

    void Play(bool _Immediate) override;
    void Fields(engine::FieldVisitor& _Visitor) override;
};
