/*
 * Play switches on each listed object whose reference resolves, in list order; null entries are
 * passed over and an empty list has no effect.
 */
#include "gameplay/world/Transformation_EnableObjects.h"

#include "engine/TypeRegistration.h"

void Transformation_EnableObjects::Fields(engine::FieldVisitor& _Visitor) {
    Transformation::Fields(_Visitor);
    _Visitor.Field("m_NewObjects", m_NewObjects);
}

void Transformation_EnableObjects::Play(bool _Immediate) {
    (void)_Immediate;
    for (const auto& ref : m_NewObjects)
        if (engine::GameObject* go = ref.Get()) go->SetActive(true);
}

OUTPOST_REGISTER_COMPONENT(Transformation_EnableObjects)
