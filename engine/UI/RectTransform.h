#pragma once

#include <array>
#include <string>

#include "engine/Component.h"
#include "engine/FieldVisitor.h"
#include "engine/Quaternion.h"
#include "engine/Rect.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace engine {
class Transform;
}

namespace engine::UI {

class Canvas;

// The rectangle of a UI object: anchors in the parent's rectangle (normalised), a pivot
// (normalised, in its own rectangle), the pivot's position relative to the anchors, and the
// size beyond what the anchors span. It sits beside the object's Transform and keeps that
// Transform's local x and y equal to where the anchors put the pivot; rotation, scale and z
// are the Transform's. A direct write of the Transform's local position is taken over as a
// new anchored position at the next read.
//
// A screen-space root canvas drives its own rectangle: it covers the screen, in units of
// 1 / scale factor, with the screen's pixels as world coordinates (overlay).
class RectTransform final : public Component {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    // A new object with a RectTransform, under `parent` (which may be null).
    static RectTransform* Create(std::string name, Transform* parent = nullptr);
    // The object's RectTransform, added when missing.
    static RectTransform* Of(GameObject* gameObject);
    // The object's RectTransform, or null (cheaper than GetComponent).
    static RectTransform* On(const GameObject* gameObject);

    const Vector2& AnchorMin() const { return m_AnchorMin; }
    void SetAnchorMin(const Vector2& v);
    const Vector2& AnchorMax() const { return m_AnchorMax; }
    void SetAnchorMax(const Vector2& v);
    const Vector2& Pivot() const { return m_Pivot; }
    void SetPivot(const Vector2& v);
    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(const Vector2& v);
    Vector3 AnchoredPosition3D() const;
    void SetAnchoredPosition3D(const Vector3& v);
    const Vector2& SizeDelta() const { return m_SizeDelta; }
    void SetSizeDelta(const Vector2& v);
    // Lower-left and upper-right corners relative to the lower-left and upper-right anchors.
    Vector2 OffsetMin() const;
    void SetOffsetMin(const Vector2& v);
    Vector2 OffsetMax() const;
    void SetOffsetMax(const Vector2& v);
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // The rectangle in its own local space (the pivot at the origin).
    engine::Rect GetRect() const;
    // Corners in local / world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;

    // The Transform's values, kept in step with the anchors.
    Vector3 LocalPosition() const;
    void SetLocalPosition(const Vector3& p);
    Vector3 Position() const;
    void SetPosition(const Vector3& p);
    Quaternion LocalRotation() const;
    void SetLocalRotation(const Quaternion& q);
    Vector3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& e);
    Quaternion Rotation() const;
    Vector3 LocalScale() const;
    void SetLocalScale(const Vector3& s);
    Vector3 LossyScale() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;

    // The parent's RectTransform, or null.
    RectTransform* ParentRect() const;
    // Brings the Transforms of this rectangle and of its parents up to date (every read
    // does it).
    void ForceUpdateRectTransforms() const;
    // The same for this rectangle, its parents and everything below it.
    void ForceUpdateTree() const;
    // ForceUpdateTree, but everything below this rectangle is left as it is when nothing that
    // lays it out changed since the last call: no object created, destroyed, re-parented or
    // given or stripped of a component, no Transform below moved from outside, and the same
    // rectangles for this one and its parent. The setters bring their subtree up to date
    // themselves, so they leave it current too.
    void UpdateTreeIfChanged() const;
    // The rectangle as of the last update, for code that has just updated the whole tree
    // (a raycast over a canvas) and then reads many rectangles.
    const engine::Rect& LastRect() const { return m_lastRect; }

    void Fields(FieldVisitor& v) override;

protected:
    void OnAttached() override;

public:
    // Designer-set values (content writes them directly).
    Vector2 m_AnchorMin{0.5f, 0.5f};
    Vector2 m_AnchorMax{0.5f, 0.5f};
    Vector2 m_AnchoredPosition{0.0f, 0.0f};
    Vector2 m_SizeDelta{100.0f, 100.0f};
    Vector2 m_Pivot{0.5f, 0.5f};

private:
    friend class Canvas;
    // The parent's rectangle, or an empty one at the origin for a root.
    engine::Rect ParentRectangle() const;
    engine::Rect RectIn(const engine::Rect& parentRect) const;
    Vector2 AnchorReference(const engine::Rect& parentRect) const;
    // Lets a driving canvas set the values; true when it did.
    bool DriveByCanvas() const;
    void SyncSelf(const engine::Rect& parentRect) const;
    // Brings one rectangle up to date given its parent's; returns its rectangle.
    engine::Rect SyncOne(const engine::Rect& parentRect) const;
    // Brings this rectangle and its parents up to date; returns its rectangle.
    engine::Rect SyncChain() const;
    void SyncTree(const engine::Rect& parentRect) const;
    void SyncChildren(const engine::Rect& own) const;
    void Changed();

    mutable Vector2 m_written;
    mutable bool m_hasWritten = false;
    mutable engine::Rect m_lastRect;
    mutable Ref<Canvas> m_driver;
    mutable bool m_driverLooked = false;
    // What the last UpdateTreeIfChanged saw.
    struct TreeStamp {
        uint64_t hierarchy = 0;
        engine::Rect parent;
        engine::Rect own;
    };
    mutable TreeStamp m_tree;
    mutable bool m_treeKept = false;
};

}  // namespace engine::UI
