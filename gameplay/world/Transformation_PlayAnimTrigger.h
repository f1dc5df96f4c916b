#pragma once

#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/animation/Animator.h"
#include "gameplay/world/Transformation.h"

// Sets an animator trigger: the transition one when animated, the end one when immediate.
class Transformation_PlayAnimTrigger : public Transformation {
public:
    std::vector<engine::Ref<engine::Animator>> m_Animators;
    std::string m_TransitionTrigger;
    std::string m_EndTrigger;

    void Play(bool _Immediate) override;
    void Fields(engine::FieldVisitor& _Visitor) override;
};
