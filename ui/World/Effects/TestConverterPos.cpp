/*
 * Fills the anchors in m_Trs with copies of the template; TestPos starts with ClearPos, so
 * repeated calls do not pile copies up.
 */
#include "ui/World/Effects/TestConverterPos.h"

#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Quaternion.h"
#include "engine/TypeRegistration.h"

// Destroys every child of an anchor, not just copies made by TestPos, so anchors should hold
// nothing worth keeping.
void TestConverterPos::ClearPos() {
    for (const auto& anchor : m_Trs) {
        engine::Transform* tr = anchor.Get();
        if (!tr) continue;
        const std::vector<engine::Transform*> children = tr->Children();
        for (engine::Transform* child : children) engine::Object::Destroy(child->GetGameObject());
    }
}

void TestConverterPos::TestPos() {
    // Runs before the template check, so a call without a template still empties the anchors.
    ClearPos();
    if (!m_Template) return;
    for (const auto& anchor : m_Trs) {
        engine::Transform* tr = anchor.Get();
        if (!tr) continue;
        engine::GameObject* copy = engine::Instantiate(m_Template.Get(), tr);
        if (!copy) continue;
        copy->GetTransform()->SetLocalPosition(engine::Vector3::Zero());
        copy->GetTransform()->SetLocalRotation(engine::Quaternion::Identity());
        copy->GetTransform()->SetLocalScale(engine::Vector3::One());
    }
}

void TestConverterPos::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_Template", m_Template);
    _Visitor.Field("m_Trs", m_Trs);
}

OUTPOST_REGISTER_COMPONENT(TestConverterPos)
