/*
 * Maintains the links of the object tree and converts between local and world placement. Local
 * position, rotation and scale are what is stored; world values are a cache, rebuilt on demand
 * from the parent's after a change marks the subtree stale. The world setters therefore convert
 * their input into the parent's space first. Re-parenting moves a transform between child lists or
 * the scene's root list, hands the scene on to its subtree and notifies the registry. A separate
 * flag, spread to the ancestors, records watched position writes at or below a transform.
 */
#include "engine/Transform.h"

#include <algorithm>

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/ObjectRegistry.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"

namespace engine {
namespace {

// A zero scale has no inverse, so that axis yields 0 rather than infinity. In InverseScale, world
// scale 6 under parent scale 2 gives 3, and under 0 gives 0.
float SafeInverse(float v) { return v == 0.0f ? 0.0f : 1.0f / v; }
Vector3 InverseScale(const Vector3& v, const Vector3& s) {
    return {v.x * SafeInverse(s.x), v.y * SafeInverse(s.y), v.z * SafeInverse(s.z)};
}

}  // namespace

Transform* Transform::Root() {
    Transform* t = this;
    while (t->m_parent) t = t->m_parent;
    return t;
}

Transform* Transform::GetChild(int32_t index) const {
    if (index < 0 || index >= ChildCount()) {
        Debug::LogError("Transform child index " + std::to_string(index) + " out of range on '" + Name() + "'");
        return nullptr;
    }
    return m_children[static_cast<size_t>(index)];
}

// Uses m_parent to choose the list, so it must run before m_parent or the object's scene changes.
void Transform::RemoveFromParentList() {
    if (m_parent) {
        auto& siblings = m_parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    } else if (GameObject* go = GetGameObject(); go && go->GetScene()) {
        go->GetScene()->RemoveRoot(this);
    }
}

int32_t Transform::GetSiblingIndex() const {
    const std::vector<Transform*>* list = nullptr;
    if (m_parent) {
        list = &m_parent->m_children;
    } else if (GameObject* go = GetGameObject(); go && go->GetScene()) {
        list = &go->GetScene()->Roots();
    }
    if (!list) return 0;
    auto it = std::find(list->begin(), list->end(), this);
    // 0 also stands for "in no list", so it does not prove that this is the first sibling.
    return it == list->end() ? 0 : static_cast<int32_t>(it - list->begin());
}

void Transform::SetSiblingIndex(int32_t index) {
    std::vector<Transform*>* list = nullptr;
    if (m_parent) {
        list = &m_parent->m_children;
    } else if (GameObject* go = GetGameObject(); go && go->GetScene()) {
        list = &go->GetScene()->MutableRoots();
    }
    if (!list || list->empty()) return;
    // Removed before the index is clamped, so the index counts the other siblings: in [A, B, C],
    // moving A to 1 gives [B, A, C], and the highest slot is 2.
    list->erase(std::remove(list->begin(), list->end(), this), list->end());
    size_t at = static_cast<size_t>(std::clamp<int32_t>(index, 0, static_cast<int32_t>(list->size())));
    list->insert(list->begin() + static_cast<std::ptrdiff_t>(at), this);
    GameObject::NoteHierarchyChange();
}

// The huge index is clamped to the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// A transform counts as a child of itself, which lets SetParent refuse both itself and its
// descendants with one test.
bool Transform::IsChildOf(const Transform* parent) const {
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == parent) return true;
    return false;
}

// Walks one name per level and takes the first live child that matches. It does not backtrack: for
// "a/b" with two children named "a", just the first is searched for "b". An empty path gives null,
// and a trailing slash is ignored.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (Transform* child : current->m_children) {
            if (!child->IsDestroyed() && child->Name() == name) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
    }
    return current == this ? nullptr : const_cast<Transform*>(current);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // Setting the same parent again keeps the sibling order and sends no notification.
    if (parent == m_parent) return;
    GameObject* go = GetGameObject();
    if (parent && parent->IsChildOf(this)) {
        Debug::LogError("Cannot make '" + Name() + "' a child of its own descendant '" + parent->Name() + "'");
        return;
    }
    if (parent && parent->IsDestroyed()) {
        Debug::LogError("Cannot make '" + Name() + "' a child of destroyed '" + parent->Name() + "'");
        return;
    }
    // World values and the active state depend on the current parent, so they are captured before
    // the links change.
    Vector3 worldPosition = Position();
    Quaternion worldRotation = Rotation();
    Vector3 worldScale = LossyScale();
    bool wasActive = go->ActiveInHierarchy();

    RemoveFromParentList();
    // A transform that loses its parent stays in its scene as a root; one that gains a parent
    // takes over the parent's scene.
    Scene* scene = go->GetScene();
    m_parent = parent;
    if (parent) {
        parent->m_children.push_back(this);
        scene = parent->GetGameObject()->GetScene();
    } else if (scene) {
        scene->AddRoot(this);
    }
    go->SetSceneRecursive(scene);
    GameObject::NoteHierarchyChange();
    // A marked subtree keeps its new parents marked too.
    if (m_positionWriteBelow && parent) parent->MarkPositionWriteBelow();

    if (worldPositionStays) {
        // These setters convert through m_parent, which is already the new one. Without
        // worldPositionStays the local values are kept, so the object moves along with its new
        // parent.
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        m_localScale = parent ? InverseScale(worldScale, parent->LossyScale()) : worldScale;
    }
    Changed();
    if (Runtime* runtime = Runtime::TryCurrent()) runtime->Objects().OnParentChanged(go, wasActive);
}

void Transform::SetPosition(const Vector3& p) {
    m_localPosition = m_parent ? m_parent->InverseTransformPoint(p) : p;
    PositionWritten();
    Changed();
}

namespace {
// Counts open QuietPositionWrites scopes across all transforms; with nesting, marking resumes when
// the outermost one closes.
int32_t g_quietDepth = 0;
}  // namespace

void Transform::NoteWatchedWrite() {
    if (g_quietDepth == 0) MarkPositionWriteBelow();
}

void Transform::MarkPositionWriteBelow() {
    // Stops at the first marked ancestor, relying on the rule that everything above a marked
    // transform is marked too. SetParent upholds that rule when a marked subtree moves.
    for (Transform* t = this; t && !t->m_positionWriteBelow; t = t->m_parent) t->m_positionWriteBelow = true;
}

Transform::QuietPositionWrites::QuietPositionWrites() { ++g_quietDepth; }
Transform::QuietPositionWrites::~QuietPositionWrites() { --g_quietDepth; }

void Transform::SetRotation(const Quaternion& q) {
    Quaternion n = Quaternion::Normalize(q);
    // Undoes the parent's rotation: with the parent at 30 degrees and q at 90 about the same axis,
    // 60 is stored.
    m_localRotation = m_parent ? Quaternion::Normalize(Quaternion::Inverse(m_parent->Rotation()) * n) : n;
    Changed();
}

void Transform::Translate(const Vector3& translation, Space relativeTo) {
    if (relativeTo == Space::World) {
        SetPosition(Position() + translation);
    } else {
        SetPosition(Position() + TransformDirection(translation));
    }
}

void Transform::Rotate(const Vector3& eulers, Space relativeTo) {
    Quaternion q = Quaternion::Euler(eulers);
    if (relativeTo == Space::Self) {
        // The order sets the axes: a turn multiplied on the right is about the object's own axes,
        // one on the left about the world's.
        SetLocalRotation(m_localRotation * q);
    } else {
        SetRotation(q * Rotation());
    }
}

void Transform::Rotate(const Vector3& axis, float angle, Space relativeTo) {
    if (relativeTo == Space::Self) {
        SetLocalRotation(m_localRotation * Quaternion::AngleAxis(angle, axis));
    } else {
        SetRotation(Quaternion::AngleAxis(angle, axis) * Rotation());
    }
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    Vector3 direction = worldPosition - Position();
    // A target closer than about 1e-6 units gives no usable direction, so the rotation is kept.
    if (direction.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(direction, worldUp));
}

void Transform::MarkSubtreeStale() {
    m_worldStale = true;
    ++m_worldChanges;
    for (Transform* child : m_children) child->Changed();
}

// World() on the parent brings its cache up to date first, so staleness resolves from the top
// down. The lossy scale is a per-axis product and cannot express the skew of a rotated child under
// an unevenly scaled parent. The inverse is just marked stale, to be computed when asked for.
void Transform::Recompute() const {
    const Matrix4x4 local = Matrix4x4::TRS(m_localPosition, m_localRotation, m_localScale);
    if (m_parent) {
        const WorldState& parent = m_parent->World();
        m_world.localToWorld = parent.localToWorld * local;
        m_world.rotation = parent.rotation * m_localRotation;
        m_world.lossyScale = Vector3::Scale(parent.lossyScale, m_localScale);
    } else {
        m_world.localToWorld = local;
        m_world.rotation = m_localRotation;
        m_world.lossyScale = m_localScale;
    }
    m_worldStale = false;
    m_inverseStale = true;
}

const Matrix4x4& Transform::WorldToLocalMatrix() const {
    // Needed first: a pending change reaches m_inverseStale through Recompute, so without this
    // call a moved transform could return its old inverse.
    World();
    if (m_inverseStale) {
        const Matrix4x4 local = Matrix4x4::InverseTRS(m_localPosition, m_localRotation, m_localScale);
        // World is parent times local, so the inverse multiplies in the reverse order: local
        // inverse, then parent inverse.
        m_world.worldToLocal = m_parent ? local * m_parent->WorldToLocalMatrix() : local;
        m_inverseStale = false;
    }
    return m_world.worldToLocal;
}

}  // namespace engine
