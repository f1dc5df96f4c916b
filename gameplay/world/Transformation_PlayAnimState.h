#pragma once

#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/animation/Animator.h"
#include "gameplay/world/Transformation.h"

// Plays an animator state: from its start at normal speed, or frozen on its last pose.
class Transformation_PlayAnimState : public Transformation {
public:
    std::vector<engine::Ref<engine::Animator>> m_Animators;
    std::string m_StateName;

    void Play(bool _Immediate) override;
    void Fields(engine::FieldVisitor& _Visitor) override;
};
