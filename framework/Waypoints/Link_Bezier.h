#pragma once

#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "engine/Vector3.h"
#include "framework/Waypoints/Link.h"

namespace CustomPackages {

// A quadratic Bézier curve from the from-node to the to-node, pulled by a control point.
// Its length is the length of a polyline through the curve every 0.01 of the parameter;
// distances along it are taken as proportional to the parameter.
class Link_Bezier : public Link {
public:
    static constexpr float c_LengthPrecision = 0.01f;
    static constexpr float c_GizmosPrecision = 0.1f;

    // Designer-set: the control point (the chord's middle when left empty).
    engine::Ref<engine::Transform> m_ControlTr;

    engine::Vector3 GetPositionByTime(float _Time) override;
    // The point at the parameter distance ÷ length, clamped to the curve.
    engine::Vector3 GetPositionByDistance(float _Distance) override;
    float GetLength() override;
    void ComputeCache() override;

    void Fields(engine::FieldVisitor& _Visitor) override {
        Link::Fields(_Visitor);
        _Visitor.Field("m_ControlTr", m_ControlTr);
    }

private:
    engine::Vector3 ControlPosition() const;
};

}  // namespace CustomPackages
