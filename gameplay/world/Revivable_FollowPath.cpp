/*
 * Samples a polyline by distance and moves a model along it frame by frame. Reviving starts a
 * routine that adds up distance, asks the path for a position and a direction, and writes both to
 * the model. Both queries go through Locate, which wraps the distance and picks the segment. World
 * points are rebuilt on each query, so a path object that moves carries its route with it.
 */
#include "gameplay/world/Revivable_FollowPath.h"

#include <cmath>

#include "engine/Quaternion.h"
#include "engine/Time.h"
#include "engine/TypeRegistration.h"

// --- Path ----------------------------------------------------------------------------------

void PointPath::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_Points", m_Points);
    _Visitor.Field("m_IsClosed", m_IsClosed);
}

std::vector<engine::Vector3> PointPath::WorldPoints() const {
    std::vector<engine::Vector3> points;
    const engine::Transform* tr = GetTransform();
    for (const engine::Vector3& p : m_Points) points.push_back(tr->TransformPoint(p));
    // Repeating the first point lets a closed path be walked like an open one: four points become
    // five entries and four segments.
    if (m_IsClosed && points.size() > 1) points.push_back(points.front());
    return points;
}

float PointPath::Length() const {
    const std::vector<engine::Vector3> points = WorldPoints();
    float length = 0.0f;
    for (size_t i = 1; i < points.size(); ++i) length += (points[i] - points[i - 1]).Magnitude();
    return length;
}

bool PointPath::Locate(float _Distance, size_t& _Segment, float& _Along) const {
    const std::vector<engine::Vector3> points = WorldPoints();
    const float length = Length();
    if (points.size() < 2 || length <= 0.0f) return false;
    // fmod keeps the sign, so a negative remainder is moved up by one length: on a path of 10, 23
    // becomes 3 and -3 becomes 7.
    float d = std::fmod(_Distance, length);
    if (d < 0.0f) d += length;
    for (size_t i = 1; i < points.size(); ++i) {
        const float segment = (points[i] - points[i - 1]).Magnitude();
        // The last segment takes whatever is left, so rounding in the subtractions cannot run past
        // the end. With segments of 4 and 6, distance 7 leaves 3 for the second one, halfway
        // along.
        if (d <= segment || i + 1 == points.size()) {
            _Segment = i - 1;
            _Along = segment > 0.0f ? d / segment : 0.0f;
            return true;
        }
        d -= segment;
    }
    return false;
}

engine::Vector3 PointPath::GetPointAtDistance(float _Distance) const {
    size_t segment = 0;
    float along = 0.0f;
    const std::vector<engine::Vector3> points = WorldPoints();
    // Without a usable segment the first point stands in, or the object's own position when there
    // are no points.
    if (!Locate(_Distance, segment, along)) return points.empty() ? GetTransform()->Position() : points.front();
    return engine::Vector3::Lerp(points[segment], points[segment + 1], along);
}

engine::Vector3 PointPath::GetDirectionAtDistance(float _Distance) const {
    size_t segment = 0;
    float along = 0.0f;
    if (!Locate(_Distance, segment, along)) return engine::Vector3::Forward();
    const std::vector<engine::Vector3> points = WorldPoints();
    return (points[segment + 1] - points[segment]).Normalized();
}

// --- Follower ------------------------------------------------------------------------------

void Revivable_FollowPath::Fields(engine::FieldVisitor& _Visitor) {
    Revivable::Fields(_Visitor);
    _Visitor.Field("m_Path", m_Path);
    _Visitor.Field("m_Speed", m_Speed);
    _Visitor.Field("m_Height", m_Height);
    _Visitor.Field("m_ModelTr", m_ModelTr);
}

void Revivable_FollowPath::Revive(bool _Immediate) {
    Revivable::Revive(_Immediate);
    StartRoutine(Follow());
}

engine::Routine Revivable_FollowPath::Follow() {
    float distance = 0.0f;
    while (true) {
        // Distance also grows while the path or the model is missing, so the model resumes further
        // along.
        distance += engine::Time::DeltaTime() * m_Speed;
        const PointPath* path = m_Path.Get();
        engine::Transform* model = m_ModelTr.Get();
        if (path && model) {
            model->SetPosition(path->GetPointAtDistance(distance) + engine::Vector3::Up() * m_Height);
            const engine::Vector3 dir = path->GetDirectionAtDistance(distance);
            // A zero direction gives no heading, so the model keeps its last rotation.
            if (dir.SqrMagnitude() > 0.0f) model->SetRotation(engine::Quaternion::LookRotation(dir, engine::Vector3::Up()));
        }
        co_await engine::NextFrame();
    }
}

OUTPOST_REGISTER_COMPONENT(PointPath)
OUTPOST_REGISTER_COMPONENT(Revivable_FollowPath)
