#pragma once

#include <vector>

#include "engine/Behaviour.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "engine/Vector3.h"
#include "gameplay/world/Revivable.h"

// A path through designer-placed points (in the path object's space, as straight segments):
// the point and the direction at a distance along it, continuing from the start once past
// the end (and from the end before the start).
class PointPath : public engine::Behaviour {
public:
    // Designer-set.
    std::vector<engine::Vector3> m_Points;
    // The last point leads back to the first.
    bool m_IsClosed = true;

    float Length() const;
    engine::Vector3 GetPointAtDistance(float _Distance) const;
    engine::Vector3 GetDirectionAtDistance(float _Distance) const;

    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    // The segment holding the distance (wrapped) and how far along it; false without one.
    bool Locate(float _Distance, size_t& _Segment, float& _Along) const;
    std::vector<engine::Vector3> WorldPoints() const;
};

// A model that travels along a path for good once revived.
class Revivable_FollowPath : public Revivable {
public:
    // Designer-set.
    engine::Ref<PointPath> m_Path;
    float m_Speed = 2.0f;
    float m_Height = 0.0f;
    engine::Ref<engine::Transform> m_ModelTr;

    void Revive(bool _Immediate) override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    engine::Routine Follow();
};
