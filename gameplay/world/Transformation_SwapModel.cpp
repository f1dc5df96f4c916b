/*
 * Switches from one model to another and drives the new model's animators. Awake hides the new
 * model, and Play sets both models' active state before it starts the animator state; null
 * references are skipped one by one.
 */
#include "gameplay/world/Transformation_SwapModel.h"

#include "engine/TypeRegistration.h"

void Transformation_SwapModel::Fields(engine::FieldVisitor& _Visitor) {
    Transformation::Fields(_Visitor);
    _Visitor.Field("m_OldModel", m_OldModel);
    _Visitor.Field("m_NewModel", m_NewModel);
    _Visitor.Field("m_NewModelAnims", m_NewModelAnims);
    _Visitor.Field("m_NewModelStateName", m_NewModelStateName);
    _Visitor.Field("m_KeepOld", m_KeepOld);
}

void Transformation_SwapModel::Awake() {
    if (engine::GameObject* model = m_NewModel.Get()) model->SetActive(false);
}

void Transformation_SwapModel::Play(bool _Immediate) {
    const bool immediate = Immediate(_Immediate);
    // The flag is used as the active state itself, so keeping the old model also switches it on if
    // it was off.
    if (engine::GameObject* old = m_OldModel.Get()) old->SetActive(m_KeepOld);
    // Activated before the loop, so that animators on this model are not told to play while it is
    // hidden.
    if (engine::GameObject* model = m_NewModel.Get()) model->SetActive(true);
    for (const auto& ref : m_NewModelAnims) {
        engine::Animator* animator = ref.Get();
        if (!animator) continue;
        animator->Play(m_NewModelStateName, 0, immediate ? 1.0f : 0.0f);
        animator->SetSpeed(immediate ? 0.0f : 1.0f);
    }
}

OUTPOST_REGISTER_COMPONENT(Transformation_SwapModel)
