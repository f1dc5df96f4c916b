#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/UI/RaycastResult.h"

namespace engine {
class Camera;
}

namespace engine::UI {

class PointerEventData;

// Finds what a pointer lands on in one part of the UI (a canvas, a UI document). The event
// system asks every active and enabled raycaster and sorts their answers.
class BaseRaycaster : public Behaviour {
public:
    // Appends the hits at the pointer's position, topmost first.
    virtual void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) = 0;
    virtual Camera* EventCamera() const = 0;
    // Overlays sort by these before anything else; lowest for those that do not use them.
    virtual int32_t SortOrderPriority() const { return std::numeric_limits<int32_t>::min(); }
    virtual int32_t RenderOrderPriority() const { return std::numeric_limits<int32_t>::min(); }
    // The raycaster whose hits are compared by depth with this one's.
    virtual const BaseRaycaster* RootRaycaster() const { return this; }

    // Enabled raycasters, in the order they were enabled. Derived types that override
    // OnEnable / OnDisable call these.
    static std::vector<BaseRaycaster*> All();
    void OnEnable() override;
    void OnDisable() override;

protected:
    BaseRaycaster() = default;
};

}  // namespace engine::UI
