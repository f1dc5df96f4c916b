#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Matrix4x4.h"
#include "engine/Quaternion.h"
#include "engine/Vector3.h"

namespace engine {

enum class Space { World, Self };

// Position, rotation and scale of a GameObject, relative to its parent, and its place in
// the hierarchy. Every GameObject has exactly one.
// The world values are kept: a change of the local values or of the parent marks the whole
// subtree stale, and the next world read of a stale transform recomputes it from its parent's.
class Transform final : public Component {
public:
    Transform() = default;

    // Hierarchy
    Transform* Parent() const { return m_parent; }
    // Moves under `parent` (null: a root of the same scene), last among its siblings. With
    // worldPositionStays the world position, rotation and scale are kept; otherwise the
    // local ones are. Refused (with an error) for its own descendant or a destroyed parent.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* Root();
    int32_t ChildCount() const { return static_cast<int32_t>(m_children.size()); }
    // Children in sibling order, including ones destroyed this frame.
    Transform* GetChild(int32_t index) const;
    const std::vector<Transform*>& Children() const { return m_children; }
    int32_t GetSiblingIndex() const;
    void SetSiblingIndex(int32_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* parent) const;
    // A child by name, or a path of names ("Body/Hand"); inactive children included.
    Transform* Find(std::string_view path) const;

    // Local values
    const Vector3& LocalPosition() const { return m_localPosition; }
    void SetLocalPosition(const Vector3& p) {
        m_localPosition = p;
        PositionWritten();
        Changed();
    }
    const Quaternion& LocalRotation() const { return m_localRotation; }
    // Normalised on assignment.
    void SetLocalRotation(const Quaternion& q) {
        m_localRotation = Quaternion::Normalize(q);
        Changed();
    }
    const Vector3& LocalScale() const { return m_localScale; }
    void SetLocalScale(const Vector3& s) {
        m_localScale = s;
        Changed();
    }
    Vector3 LocalEulerAngles() const { return m_localRotation.EulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) {
        m_localRotation = Quaternion::Euler(e);
        Changed();
    }

    // World values
    Vector3 Position() const { return World().localToWorld.GetPosition(); }
    void SetPosition(const Vector3& p);
    Quaternion Rotation() const { return World().rotation; }
    void SetRotation(const Quaternion& q);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
        SetPosition(p);
        SetRotation(q);
    }
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    // World scale, ignoring skew from rotated parents.
    Vector3 LossyScale() const { return World().lossyScale; }
    // Local space to world space, and back (a zero scale on an axis inverts to zero there).
    const Matrix4x4& LocalToWorldMatrix() const { return World().localToWorld; }
    const Matrix4x4& WorldToLocalMatrix() const;
    // Changes whenever the world position, rotation or scale may have changed: a reader that
    // keeps something computed from them can tell whether it is still current.
    uint64_t WorldChangeCount() const {
        World();
        return m_worldChanges;
    }
    // A transform can ask to have the writes of its local position noted (a UI rectangle takes
    // such a write over as its new anchored position at its next update). A noted write marks
    // the transform and its parents up to the root; writes made while a QuietPositionWrites is
    // open (the rectangles' own updates) are not noted.
    void WatchPositionWrites() { m_watchPositionWrites = true; }
    // A noted write happened here or below since the mark was last cleared.
    bool PositionWriteBelow() const { return m_positionWriteBelow; }
    // Clears the mark; whoever clears it has looked at everything below that carries one.
    void ClearPositionWriteBelow() { m_positionWriteBelow = false; }
    class QuietPositionWrites {
    public:
        QuietPositionWrites();
        ~QuietPositionWrites();
        QuietPositionWrites(const QuietPositionWrites&) = delete;
        QuietPositionWrites& operator=(const QuietPositionWrites&) = delete;
    };

    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    // Turns so that the axis points along v.
    void SetForward(const Vector3& v) { SetRotation(Quaternion::LookRotation(v)); }
    void SetRight(const Vector3& v) { SetRotation(Quaternion::FromToRotation(Vector3::Right(), v)); }
    void SetUp(const Vector3& v) { SetRotation(Quaternion::FromToRotation(Vector3::Up(), v)); }

    void Translate(const Vector3& translation, Space relativeTo = Space::Self);
    void Rotate(const Vector3& eulers, Space relativeTo = Space::Self);
    void Rotate(const Vector3& axis, float angle, Space relativeTo = Space::Self);
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::Up());
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3::Up()) {
        LookAt(target.Position(), worldUp);
    }

    // Local space <-> world space.
    Vector3 TransformPoint(const Vector3& p) const { return World().localToWorld.MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(const Vector3& p) const { return WorldToLocalMatrix().MultiplyPoint3x4(p); }
    Vector3 TransformDirection(const Vector3& d) const { return Rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(Rotation()) * d; }
    Vector3 TransformVector(const Vector3& v) const { return World().localToWorld.MultiplyVector(v); }
    Vector3 InverseTransformVector(const Vector3& v) const { return WorldToLocalMatrix().MultiplyVector(v); }

private:
    friend class ObjectRegistry;
    friend class GameObject;
    void RemoveFromParentList();

    struct WorldState {
        Matrix4x4 localToWorld;
        Matrix4x4 worldToLocal;
        Quaternion rotation;
        Vector3 lossyScale = Vector3::One();
    };
    // The world values, recomputed first when stale.
    const WorldState& World() const {
        if (m_worldStale) Recompute();
        return m_world;
    }
    void Recompute() const;
    // Marks this transform and its subtree stale. A stale transform's subtree is stale too,
    // so marking stops at one already stale.
    void Changed() {
        if (!m_worldStale) MarkSubtreeStale();
    }
    void MarkSubtreeStale();
    void PositionWritten() {
        if (m_watchPositionWrites) NoteWatchedWrite();
    }
    void NoteWatchedWrite();
    // Marks this transform and its parents; a marked one has marked parents already.
    void MarkPositionWriteBelow();

    Vector3 m_localPosition;
    Quaternion m_localRotation;
    Vector3 m_localScale = Vector3::One();
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    mutable WorldState m_world;
    mutable bool m_worldStale = true;
    mutable bool m_inverseStale = true;
    bool m_watchPositionWrites = false;
    bool m_positionWriteBelow = false;
    uint64_t m_worldChanges = 0;
};

}  // namespace engine
