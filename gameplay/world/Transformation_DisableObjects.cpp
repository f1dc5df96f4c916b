/*
 * Play walks the list in order and switches off each object whose reference resolves, passing over
 * null ones; an empty list does nothing.
 */
#include "gameplay/world/Transformation_DisableObjects.h"

#include "engine/TypeRegistration.h"

void Transformation_DisableObjects::Fields(engine::FieldVisitor& _Visitor) {
    Transformation::Fields(_Visitor);
    _Visitor.Field("m_Objects", m_Objects);
}

void Transformation_DisableObjects::Play(bool _Immediate) {
    (void)_Immediate;
    for (const auto& ref : m_Objects)
        if (engine::GameObject* go = ref.Get()) go->SetActive(false);
}

OUTPOST_REGISTER_COMPONENT(Transformation_DisableObjects)
