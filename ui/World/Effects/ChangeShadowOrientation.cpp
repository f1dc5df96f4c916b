#include "ui/World/Effects/ChangeShadowOrientation.h"

#include <cmath>

#include "engine/Quaternion.h"
#include "engine/TypeRegistration.h"

namespace {
// An angle in degrees brought into (-180, 180].
float Signed(float _Degrees) {
    float a = std::fmod(_Degrees, 360.0f);
    if (a > 180.0f) a -= 360.0f;
    if (a <= -180.0f) a += 360.0f;
    return a;
}
}  // namespace

// The correction is the parent's own angles in degrees, axis by axis (not the components of
// its quaternion, which are no angles at all).
engine::Vector3 ChangeShadowOrientation::Orientation(const engine::Vector3& _Wanted,
                                                     const engine::Quaternion& _ParentRotation) {
    const engine::Vector3 parent = _ParentRotation.EulerAngles();
    return {_Wanted.x - Signed(parent.x), _Wanted.y - Signed(parent.y), _Wanted.z - Signed(parent.z)};
}

void ChangeShadowOrientation::Awake() {
    const engine::Transform* parent = m_ParentTr.Get();
    const engine::Quaternion rotation = parent ? parent->Rotation() : engine::Quaternion::Identity();
    GetTransform()->SetRotation(engine::Quaternion::Euler(Orientation(m_WantedOrientation, rotation)));
}

void ChangeShadowOrientation::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_ParentTr", m_ParentTr);
    _Visitor.Field("m_WantedOrientation", m_WantedOrientation);
}

OUTPOST_REGISTER_COMPONENT(ChangeShadowOrientation)
