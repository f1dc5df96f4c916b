#pragma once

#include "engine/Behaviour.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "engine/Vector3.h"

// Lays a shadow in a fixed orientation at creation: the wanted Euler angles (degrees),
// corrected by the angles of the object it hangs from, so a shadow under a turned or tilted
// parent still lies as the designer set it.
class ChangeShadowOrientation : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> m_ParentTr;
    engine::Vector3 m_WantedOrientation{90.0f, 0.0f, 0.0f};

    // The world Euler angles the shadow takes under that parent rotation.
    static engine::Vector3 Orientation(const engine::Vector3& _Wanted, const engine::Quaternion& _ParentRotation);

    void Awake() override;
    void Fields(engine::FieldVisitor& _Visitor) override;
};
