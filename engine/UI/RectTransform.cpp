/*
 * Works out a UI rectangle from its parent's rectangle, anchors, pivot and size delta, and keeps
 * the x and y of the Transform beside it equal to the result. SyncOne is the step for one
 * rectangle; SyncChain runs it from the topmost rectangle down to this one, and SyncTree goes on
 * to the rectangles below. Getters that depend on layout call SyncChain first. Setters of layout
 * values call SyncChain, change the value, then call Changed to lay out the subtree. m_written,
 * the last position the layout gave the Transform, shows when something else moved it.
 */
#include "engine/UI/RectTransform.h"

#include <vector>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/TypeRegistration.h"
#include "engine/UI/Canvas.h"

namespace engine::UI {

RectTransform* RectTransform::Create(std::string name, Transform* parent) {
    GameObject* go = GameObject::Create(std::move(name), parent);
    return go->AddComponent<RectTransform>();
}

RectTransform* RectTransform::On(const GameObject* gameObject) {
    if (!gameObject) return nullptr;
    // GetComponent keeps its answer until the object's components change; a destroyed
    // object's rectangle counts as none.
    RectTransform* rt = gameObject->GetComponent<RectTransform>();
    return rt && !rt->IsDestroyed() ? rt : nullptr;
}

void RectTransform::OnAttached() {
    // Someone moving the Transform directly changes the layout (see SyncSelf).
    if (Transform* t = GetTransform()) t->WatchPositionWrites();
}

RectTransform* RectTransform::Of(GameObject* gameObject) {
    if (!gameObject) return nullptr;
    if (auto* rt = On(gameObject)) return rt;
    return gameObject->AddComponent<RectTransform>();
}

// ---- the rectangle ----

RectTransform* RectTransform::ParentRect() const {
    // Looks at the direct parent alone: a plain object in between makes this rectangle a root,
    // even if a rectangle sits higher up.
    Transform* t = GetTransform();
    Transform* parent = t ? t->Parent() : nullptr;
    return parent ? On(parent->GetGameObject()) : nullptr;
}

engine::Rect RectTransform::ParentRectangle() const {
    if (RectTransform* parent = ParentRect()) return parent->SyncChain();
    return engine::Rect();
}

engine::Rect RectTransform::RectIn(const engine::Rect& parentRect) const {
    // The anchors' share of the parent plus the size delta. In a parent 800 wide, anchors 0 and 1
    // with a delta of -20 give 780; a pivot of 0.5 then puts the left edge at -390.
    Vector2 size = Vector2::Scale(parentRect.Size(), m_AnchorMax - m_AnchorMin) + m_SizeDelta;
    return engine::Rect(-m_Pivot.x * size.x, -m_Pivot.y * size.y, size.x, size.y);
}

engine::Rect RectTransform::GetRect() const { return SyncChain(); }

Vector2 RectTransform::AnchorReference(const engine::Rect& parentRect) const {
    // The point between the anchors at the pivot's fraction, in the parent's local space. For a
    // parent spanning -400 to 400, anchors 0.25 and 0.75 with pivot 0 give -400 + 800 * 0.25 =
    // -200.
    Vector2 anchor = m_AnchorMin + Vector2::Scale(m_AnchorMax - m_AnchorMin, m_Pivot);
    return parentRect.Position() + Vector2::Scale(parentRect.Size(), anchor);
}

bool RectTransform::DriveByCanvas() const {
    Canvas* canvas = m_driver.Get();
    // m_driverLooked is set even when no canvas is found, so objects without one do not repeat the
    // component lookup on each sync.
    if (!canvas && !m_driverLooked) {
        // Once: a canvas on the same object tells us when it wakes (Canvas::Awake).
        m_driverLooked = true;
        if (GameObject* go = GetGameObject()) canvas = go->GetComponent<Canvas>();
        m_driver = canvas;
    }
    if (!canvas || !canvas->DrivesRect()) return false;
    canvas->DriveRect(const_cast<RectTransform&>(*this));
    return true;
}

// ---- keeping the Transform in step ----

void RectTransform::SyncSelf(const engine::Rect& parentRect) const {
    Transform* t = GetTransform();
    if (!t) return;
    auto& self = const_cast<RectTransform&>(*this);
    Vector3 local = t->LocalPosition();
    Vector2 reference = AnchorReference(parentRect);
    // Compared with the last written position, not the wanted one, so a changed anchor or parent
    // is not taken for an outside move. With a reference of -200, a Transform moved to x = 30
    // becomes an anchored x of 230. Before the first write there is nothing to compare, and the
    // anchored position wins.
    if (m_hasWritten && (local.x != m_written.x || local.y != m_written.y))
        self.m_AnchoredPosition = Vector2(local.x, local.y) - reference;  // someone moved the Transform
    Vector2 wanted = reference + m_AnchoredPosition;
    // Written when it differs, so a sync that changes nothing leaves the Transform alone. The z
    // passes through unchanged.
    if (local.x != wanted.x || local.y != wanted.y) t->SetLocalPosition(Vector3(wanted.x, wanted.y, local.z));
    m_written = wanted;
    m_hasWritten = true;
}

engine::Rect RectTransform::SyncOne(const engine::Rect& parentRect) const {
    // The layout's own writes of the Transform are no outside change.
    Transform::QuietPositionWrites quiet;
    engine::Rect own;
    // A driven rectangle ignores its parent: with an empty one the anchors span nothing and the
    // size delta is the whole size. SyncSelf is skipped, as the canvas sets the values.
    if (DriveByCanvas()) {
        own = RectIn(engine::Rect());
    } else {
        SyncSelf(parentRect);
        own = RectIn(parentRect);
    }
    m_lastRect = own;
    return own;
}

// Each rectangle needs its parent's finished one, so the chain is gathered going up and worked off
// coming down.
engine::Rect RectTransform::SyncChain() const {
    // From the topmost rectangle down, each once.
    constexpr size_t c_Inline = 32;
    const RectTransform* inlineChain[c_Inline];
    std::vector<const RectTransform*> deepChain;
    size_t n = 0;
    for (const RectTransform* r = this; r; r = r->ParentRect()) {
        if (n < c_Inline) {
            inlineChain[n] = r;
        } else {
            // The 33rd rectangle moves the chain to the heap. The first 32 are copied over so that
            // the walk below sees one unbroken array.
            if (deepChain.empty()) deepChain.assign(inlineChain, inlineChain + c_Inline);
            deepChain.push_back(r);
        }
        ++n;
    }
    const RectTransform* const* chain = deepChain.empty() ? inlineChain : deepChain.data();
    engine::Rect rect;
    // The topmost rectangle gets the empty one. Testing before the decrement lets the unsigned
    // index run down to 0 and stop.
    for (size_t i = n; i-- > 0;) rect = chain[i]->SyncOne(rect);
    return rect;
}

// Recurses together with SyncTree: a child with a rectangle goes through SyncTree, which comes
// back here with that child's own rectangle. Destroyed children are skipped with all that hangs
// below them.
void RectTransform::SyncChildren(const engine::Rect& own) const {
    Transform* t = GetTransform();
    if (!t) return;
    // Plain objects in between pass an empty rectangle on (their children are roots).
    struct Walk {
        static void Children(const Transform* t, const engine::Rect& rect) {
            for (Transform* child : t->Children()) {
                if (child->IsDestroyed()) continue;
                child->ClearPositionWriteBelow();  // what it marks is taken over below
                if (auto* rt = On(child->GetGameObject())) {
                    rt->SyncTree(rect);
                } else {
                    Children(child, engine::Rect());
                }
            }
        }
    };
    Walk::Children(t, own);
}

void RectTransform::SyncTree(const engine::Rect& parentRect) const {
    if (Transform* t = GetTransform()) t->ClearPositionWriteBelow();
    SyncChildren(SyncOne(parentRect));
}

void RectTransform::Changed() { ForceUpdateTree(); }

void RectTransform::ForceUpdateRectTransforms() const { SyncChain(); }

// ParentRectangle brings the ancestors up to date first, so the walk down starts from a current
// parent.
void RectTransform::ForceUpdateTree() const { SyncTree(ParentRectangle()); }

void RectTransform::UpdateTreeIfChanged() const {
    // Read before the walk: should the hierarchy change during it, the stamp holds the older
    // version and the next call walks again.
    const uint64_t hierarchy = GameObject::HierarchyVersion();
    const engine::Rect parent = ParentRectangle();
    Transform* t = GetTransform();
    // Must be read before it is cleared. A moved descendant changes neither the version nor the
    // two rectangles in the stamp, so this flag is the one sign of it.
    const bool movedBelow = t && t->PositionWriteBelow();
    if (t) t->ClearPositionWriteBelow();
    const engine::Rect own = SyncOne(parent);
    // This rectangle has been synced by now; a match saves the walk over its children.
    if (m_treeKept && !movedBelow && m_tree.hierarchy == hierarchy && m_tree.parent == parent && m_tree.own == own)
        return;
    SyncChildren(own);
    m_tree = TreeStamp{hierarchy, parent, own};
    m_treeKept = true;
}

// ---- designer values ----

void RectTransform::SetAnchorMin(const Vector2& v) {
    // Takes over a pending outside move while the old anchors still hold. After the change it
    // would be measured from the new reference and give another anchored position. The other
    // setters sync first for the same reason.
    SyncChain();
    m_AnchorMin = v;
    Changed();
}

void RectTransform::SetAnchorMax(const Vector2& v) {
    SyncChain();
    m_AnchorMax = v;
    Changed();
}

void RectTransform::SetPivot(const Vector2& v) {
    SyncChain();
    // The anchored position stays, so the rectangle shifts in the parent. At size 100 with both
    // anchors together, going from pivot 0.5 to 0 changes its span around the pivot from -50..50
    // to 0..100.
    m_Pivot = v;
    Changed();
}

Vector2 RectTransform::AnchoredPosition() const {
    // The stored value can be behind a direct write of the Transform until this sync takes it
    // over.
    SyncChain();
    return m_AnchoredPosition;
}

void RectTransform::SetAnchoredPosition(const Vector2& v) {
    SyncChain();
    m_AnchoredPosition = v;
    Changed();
}

Vector3 RectTransform::AnchoredPosition3D() const {
    SyncChain();
    Transform* t = GetTransform();
    return Vector3(m_AnchoredPosition.x, m_AnchoredPosition.y, t ? t->LocalPosition().z : 0.0f);
}

void RectTransform::SetAnchoredPosition3D(const Vector3& v) {
    SyncChain();
    if (Transform* t = GetTransform()) {
        Vector3 local = t->LocalPosition();
        // x and y go back as they were. A different x or y would look like an outside move to the
        // sync in Changed, which would then replace the anchored position set below.
        t->SetLocalPosition(Vector3(local.x, local.y, v.z));
    }
    m_AnchoredPosition = Vector2(v.x, v.y);
    Changed();
}

void RectTransform::SetSizeDelta(const Vector2& v) {
    SyncChain();
    m_SizeDelta = v;
    Changed();
}

Vector2 RectTransform::OffsetMin() const {
    SyncChain();
    // With an anchored position of 10, a size delta of 100 and a pivot of 0.5 this is 10 - 50 =
    // -40, and OffsetMax is 60.
    return m_AnchoredPosition - Vector2::Scale(m_SizeDelta, m_Pivot);
}

void RectTransform::SetOffsetMin(const Vector2& v) {
    SyncChain();
    // How far the lower-left corner moves. The size shrinks by it and the pivot follows by its
    // share, so the upper-right corner stays. From the values -40 and 60, setting -20 gives a size
    // delta of 80 and an anchored position of 20, and OffsetMax is still 60.
    Vector2 offset = v - (m_AnchoredPosition - Vector2::Scale(m_SizeDelta, m_Pivot));
    m_SizeDelta -= offset;
    m_AnchoredPosition += Vector2::Scale(offset, Vector2::One() - m_Pivot);
    Changed();
}

Vector2 RectTransform::OffsetMax() const {
    SyncChain();
    return m_AnchoredPosition + Vector2::Scale(m_SizeDelta, Vector2::One() - m_Pivot);
}

void RectTransform::SetOffsetMax(const Vector2& v) {
    SyncChain();
    // The mirror case, which keeps the lower-left corner. Raising 60 to 80 gives a size delta of
    // 120 and an anchored position of 20, and OffsetMin is still -40.
    Vector2 offset = v - (m_AnchoredPosition + Vector2::Scale(m_SizeDelta, Vector2::One() - m_Pivot));
    m_SizeDelta += offset;
    m_AnchoredPosition += Vector2::Scale(offset, m_Pivot);
    Changed();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    SyncChain();
    int i = static_cast<int>(axis);
    engine::Rect parent = ParentRectangle();
    // Takes off what the anchors already span: in a parent 800 wide, anchors 0.25 and 0.75 span
    // 400, so a size of 500 needs a delta of 100.
    m_SizeDelta[i] = size - parent.Size()[i] * (m_AnchorMax[i] - m_AnchorMin[i]);
    Changed();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    SyncChain();
    int i = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool fromEnd = edge == Edge::Top || edge == Edge::Right;
    float anchor = fromEnd ? 1.0f : 0.0f;
    // Both anchors go to the same edge, so the size no longer follows the parent's. The other axis
    // keeps its values.
    m_AnchorMin[i] = anchor;
    m_AnchorMax[i] = anchor;
    m_SizeDelta[i] = size;
    // The pivot's distance from the edge. For the right edge, inset 10, size 100 and pivot 0.5
    // give -10 - 50 = -60, which puts the right side at -10.
    m_AnchoredPosition[i] = fromEnd ? -inset - size * (1.0f - m_Pivot[i]) : inset + size * m_Pivot[i];
    Changed();
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    engine::Rect r = GetRect();
    return {Vector3(r.XMin(), r.YMin(), 0.0f), Vector3(r.XMin(), r.YMax(), 0.0f), Vector3(r.XMax(), r.YMax(), 0.0f),
            Vector3(r.XMax(), r.YMin(), 0.0f)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    SyncChain();
    std::array<Vector3, 4> corners = GetLocalCorners();
    if (Transform* t = GetTransform())
        for (Vector3& c : corners) c = t->TransformPoint(c);
    return corners;
}

// ---- the Transform's values ----

Vector3 RectTransform::LocalPosition() const {
    SyncChain();
    return GetTransform()->LocalPosition();
}

void RectTransform::SetLocalPosition(const Vector3& p) {
    SyncChain();
    engine::Rect parent = ParentRectangle();
    GetTransform()->SetLocalPosition(p);
    // The anchored position is worked out here and p noted as the layout's own write, so the sync
    // in Changed does not take it for an outside move.
    m_AnchoredPosition = Vector2(p.x, p.y) - AnchorReference(parent);
    m_written = Vector2(p.x, p.y);
    m_hasWritten = true;
    Changed();
}

Vector3 RectTransform::Position() const {
    SyncChain();
    return GetTransform()->Position();
}

void RectTransform::SetPosition(const Vector3& p) {
    SyncChain();
    Transform* t = GetTransform();
    // The ancestors were synced above, so the parent's conversion uses current positions. Without
    // a parent, world and local space are the same.
    Vector3 local = t->Parent() ? t->Parent()->InverseTransformPoint(p) : p;
    SetLocalPosition(local);
}

// SyncSelf does not write local rotation or scale, so these go straight to the Transform without a
// sync.
Quaternion RectTransform::LocalRotation() const { return GetTransform()->LocalRotation(); }
void RectTransform::SetLocalRotation(const Quaternion& q) { GetTransform()->SetLocalRotation(q); }
Vector3 RectTransform::LocalEulerAngles() const { return GetTransform()->LocalEulerAngles(); }
void RectTransform::SetLocalEulerAngles(const Vector3& e) { GetTransform()->SetLocalEulerAngles(e); }
Quaternion RectTransform::Rotation() const {
    SyncChain();
    return GetTransform()->Rotation();
}
Vector3 RectTransform::LocalScale() const { return GetTransform()->LocalScale(); }
void RectTransform::SetLocalScale(const Vector3& s) { GetTransform()->SetLocalScale(s); }
Vector3 RectTransform::LossyScale() const {
    SyncChain();
    return GetTransform()->LossyScale();
}

Vector3 RectTransform::TransformPoint(const Vector3& p) const {
    // The conversion runs through the positions of this Transform and its ancestors, so they have
    // to be current.
    SyncChain();
    return GetTransform()->TransformPoint(p);
}

Vector3 RectTransform::InverseTransformPoint(const Vector3& p) const {
    SyncChain();
    return GetTransform()->InverseTransformPoint(p);
}

// Just the designer's values. The written position, last rectangle, canvas link and stamp are
// working state that the syncs fill in again.
void RectTransform::Fields(FieldVisitor& v) {
    v.Field("m_AnchorMin", m_AnchorMin);
    v.Field("m_AnchorMax", m_AnchorMax);
    v.Field("m_AnchoredPosition", m_AnchoredPosition);
    v.Field("m_SizeDelta", m_SizeDelta);
    v.Field("m_Pivot", m_Pivot);
}

}  // namespace engine::UI

OUTPOST_REGISTER_COMPONENT(engine::UI::RectTransform)
