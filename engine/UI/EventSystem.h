#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/FieldVisitor.h"
#include "engine/UI/PointerEventData.h"
#include "engine/UI/RaycastResult.h"

namespace engine {
struct Touch;
}

namespace engine::UI {

// Turns this frame's touches (or, without touches, the mouse) into pointer events on the
// UI: each pointer is raycast against every enabled raycaster; the topmost hit gets enter
// and exit as the pointer moves, the press goes to the nearest down (or click) handler at
// or above it, the release to that same object, and a click follows when the release
// lands on the object that took the press. Drags start once the pointer has moved past
// the drag threshold (at once for handlers that turn the threshold off); a drag taken by
// another object than the press cancels the click.
//
// The first enabled event system is the current one; it works in its Update, which runs
// before other components' (after Input has read the frame's touches).
class EventSystem : public Behaviour {
public:
    static constexpr int32_t c_ExecutionOrder = -1000;
    // Two presses on one object closer than this (unscaled seconds) count as a double click.
    static constexpr float c_DoubleClickTime = 0.3f;

    static EventSystem* Current();

    int32_t PixelDragThreshold() const { return m_DragThreshold; }
    void SetPixelDragThreshold(int32_t pixels) { m_DragThreshold = pixels; }

    // Every enabled raycaster's hits at the pointer's position, topmost first: by the event
    // camera's depth, the overlay sorting order, the canvas render order, the sorting
    // order, then the hierarchy depth within one canvas, the distance and the raycasters'
    // own order.
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& raycastResults);
    // Whether any pointer (a finger or the mouse) is over a UI object now / a given one (-1
    // for the mouse, else a finger id).
    bool IsPointerOverGameObject() const;
    bool IsPointerOverGameObject(int32_t pointerId) const;
    // The state of one pointer, or null when it is not tracked (a lifted finger).
    const PointerEventData* GetPointerData(int32_t pointerId) const;

    // One frame of pointer processing (Update calls it on the current event system).
    void Process();

    int32_t ExecutionOrder() const override { return c_ExecutionOrder; }
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Fields(FieldVisitor& v) override;

    int32_t m_DragThreshold = 10;

private:
    void ProcessPointers();
    PointerEventData& Pointer(int32_t id, bool& created);
    void Raycast(PointerEventData& data);
    void ProcessTouch(const Touch& touch);
    void ProcessMouse();
    void ProcessPress(PointerEventData& data, bool pressed, bool released, bool isTouch);
    void ProcessMove(PointerEventData& data);
    void ProcessDrag(PointerEventData& data);
    void HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnterTarget);

    struct LastClick {
        Ref<GameObject> press;
        float time;
        int32_t count;
    };
    std::map<int32_t, PointerEventData> m_pointers;
    std::map<int32_t, LastClick> m_lastClicks;  // of lifted fingers
    std::vector<RaycastResult> m_results;  // reused between raycasts
    bool m_processing = false;
    bool m_forgetPointers = false;
};

}  // namespace engine::UI
