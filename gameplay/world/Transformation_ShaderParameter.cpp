/*
 * Sets one float in one material slot of each listed renderer, to the old value in Awake and to
 * the new one in Play. Both go through Write, which checks the slot for each renderer separately,
 * so one with too few slots is logged and does not hold up the rest.
 */
#include "gameplay/world/Transformation_ShaderParameter.h"

#include "engine/Debug.h"
#include "engine/TypeRegistration.h"

void Transformation_ShaderParameter::Fields(engine::FieldVisitor& _Visitor) {
    Transformation::Fields(_Visitor);
    _Visitor.Field("m_Renderers", m_Renderers);
    _Visitor.Field("m_MaterialIndex", m_MaterialIndex);
    _Visitor.Field("m_ParameterName", m_ParameterName);
    _Visitor.Field("m_OldValue", m_OldValue);
    _Visitor.Field("m_NewValue", m_NewValue);
}

void Transformation_ShaderParameter::Awake() { Write(m_OldValue); }

void Transformation_ShaderParameter::Play(bool _Immediate) {
    (void)_Immediate;
    Write(m_NewValue);
}

void Transformation_ShaderParameter::Write(float _Value) {
    for (const auto& ref : m_Renderers) {
        engine::Renderer* renderer = ref.Get();
        if (!renderer) continue;
        // Renderers may differ in slot count: with 2 slots, indexes 0 and 1 pass and 2 is refused.
        // The negative test also keeps the cast to size_t below from turning -1 into a huge index.
        if (m_MaterialIndex < 0 || m_MaterialIndex >= renderer->MaterialCount()) {
            engine::Debug::LogError("[Transformation_ShaderParameter] " + Name() + ": renderer " + renderer->Name() +
                                    " has no material slot " + std::to_string(m_MaterialIndex));
            continue;
        }
        renderer->GetMaterials()[static_cast<size_t>(m_MaterialIndex)]->SetFloat(m_ParameterName, _Value);
    }
}

OUTPOST_REGISTER_COMPONENT(Transformation_ShaderParameter)
