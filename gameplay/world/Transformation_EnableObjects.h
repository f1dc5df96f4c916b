/*
 * Declares a transformation whose only data is the list of objects to switch on; Play finishes the
 * work before it returns.
 */
#pragma once

#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "gameplay/world/Transformation.h"

// Activates objects. At once, animated or not.
class Transformation_EnableObjects : public Transformation {
public:
    std::vector<engine::Ref<engine::GameObject>> m_NewObjects;

    void Play(bool _Immediate) override;
    void Fields(engine::FieldVisitor& _Visitor) override;
};
