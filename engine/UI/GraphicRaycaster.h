#pragma once

#include <vector>

#include "engine/FieldVisitor.h"
#include "engine/UI/BaseRaycaster.h"

namespace engine::UI {

class Canvas;
class Graphic;

// Finds the graphics of its canvas under a pointer: active, enabled raycast targets whose
// rectangle holds the point and whose canvas groups let pointers land, topmost (last
// drawn) first. Graphics of a nested canvas that has its own raycaster are left to it; a
// disabled canvas has nothing to hit.
class GraphicRaycaster : public BaseRaycaster {
public:
    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) override;
    IEventCamera* EventCamera() const override;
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
    struct Candidate {
        Graphic* graphic;
        int32_t depth;
    };
    void Collect(GameObject* go, bool isRoot, std::vector<Candidate>& out, int32_t& depth) const;
    std::vector<Candidate> m_candidates;  // reused between raycasts
    std::vector<Candidate> m_hits;
};

}  // namespace engine::UI
