#pragma once

#include "engine/Vector3.h"
#include "framework/Waypoints/Link.h"

namespace CustomPackages {

// A straight segment between its nodes. Positions are not clamped to the segment.
class Link_Straight : public Link {
public:
    engine::Vector3 m_Diff;       // to − from, as measured
    engine::Vector3 m_Direction;  // its unit vector, zero for a segment shorter than 0.00001

    engine::Vector3 GetPositionByTime(float _Time) override;
    engine::Vector3 GetPositionByDistance(float _Distance) override;
    float GetLength() override;
    void ComputeCache() override;
};

}  // namespace CustomPackages
