#pragma once

#include <vector>

#include "engine/FieldVisitor.h"
#include "engine/Quaternion.h"
#include "engine/Vector3.h"
#include "engine/UI/BaseRaycaster.h"

namespace engine::UI {

class Canvas;
class Graphic;
class RectTransform;
class UISystem;
}  // namespace engine::UI
namespace engine {
class Transform;
}
namespace engine::UI {

// Finds the graphics of its canvas under a pointer: active, enabled raycast targets whose
// rectangle holds the point and whose canvas groups let pointers land, topmost (last
// drawn) first. Graphics of a nested canvas that has its own raycaster are left to it; a
// disabled canvas has nothing to hit.
class GraphicRaycaster : public BaseRaycaster {
public:
    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) override;
    Camera* EventCamera() const override;
    int32_t SortOrderPriority() const override;
    int32_t RenderOrderPriority() const override;
    const BaseRaycaster* RootRaycaster() const override;

    Canvas* GetCanvas() const;
    bool IgnoreReversedGraphics() const { return m_IgnoreReversedGraphics; }
    void SetIgnoreReversedGraphics(bool value) { m_IgnoreReversedGraphics = value; }
    void Fields(FieldVisitor& v) override;

    // Skip graphics that face away from the camera.
    bool m_IgnoreReversedGraphics = true;

private:
    // An object's placement in the world, built down the tree while collecting (the same
    // composition as Transform's, without walking up to the root for every graphic): the
    // columns of the linear part, the translation, and the rotation alone.
    struct Frame {
        Vector3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1}, t;
        Quaternion rotation;
        Frame Then(const Transform& local) const;
    };
    // An object on the way down to a graphic; its parent's index in the list comes first
    // (-1 for the raycaster's own object, whose frame is the root's).
    struct Node {
        const Transform* transform;
        int32_t parent;
    };
    struct Candidate {
        Graphic* graphic;
        RectTransform* rect;
        int32_t depth;
        int32_t node;
        Frame frame;
        // Filled while testing the pointer against it.
        Vector3 world;
        float distance = 0.0f;
    };
    void Collect(const UISystem& ui, GameObject* go, int32_t parent, bool isRoot, int32_t& depth);
    // The graphics to test and the objects above them, kept until the hierarchy changes
    // (GameObject::HierarchyVersion); their frames are placed again at every raycast.
    std::vector<Node> m_nodes;
    std::vector<Candidate> m_candidates;
    std::vector<Frame> m_frames;  // by node, reused between raycasts
    uint64_t m_collectedAt = 0;
    bool m_collected = false;
    std::vector<Candidate> m_hits;
};

}  // namespace engine::UI
