#pragma once

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/animation/Animator.h"
#include "gameplay/world/Transformation.h"

// Shows a new model in place of the old one (kept or hidden) and plays a state on its
// animators: from its start when animated, frozen on its last pose when immediate. The new
// model is hidden at creation.
class Transformation_SwapModel : public Transformation {
public:
    engine::Ref<engine::GameObject> m_OldModel;
    engine::Ref<engine::GameObject> m_NewModel;
    std::vector<engine::Ref<engine::Animator>> m_NewModelAnims;
    std::string m_NewModelStateName;
    bool m_KeepOld = false;

    void Awake() override;
    void Play(bool _Immediate) override;
    void Fields(engine::FieldVisitor& _Visitor) override;
};
