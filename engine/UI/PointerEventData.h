#pragma once

#include <cstdint>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/UI/RaycastResult.h"
#include "engine/Vector2.h"

namespace engine {
class Camera;
}

namespace engine::UI {

class EventSystem;

enum class InputButton { Left, Right, Middle };

// What the event system knows about one pointer (a finger, or the mouse) and hands to the
// handlers it calls. Positions are screen pixels, origin bottom-left.
class PointerEventData {
public:
    explicit PointerEventData(EventSystem* eventSystem = nullptr);

    // The camera of the raycaster that found what is under the pointer now / at the press.
    Camera* EnterEventCamera() const;
    Camera* PressEventCamera() const;
    bool IsPointerMoving() const { return delta.SqrMagnitude() > 0.0f; }
    EventSystem* GetEventSystem() const;

    int32_t pointerId = -1;  // a finger id, or -1 for the mouse
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    Vector2 scrollDelta;
    float clickTime = 0.0f;  // unscaled time of the last press
    int32_t clickCount = 0;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    InputButton button = InputButton::Left;

    Ref<GameObject> pointerEnter;     // the object the pointer is over
    Ref<GameObject> pointerPress;     // the object that took the press (a down or click handler)
    Ref<GameObject> rawPointerPress;  // the object hit at the press, handler or not
    Ref<GameObject> lastPress;
    Ref<GameObject> pointerDrag;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    std::vector<Ref<GameObject>> hovered;

private:
    Ref<Object> m_eventSystem;
};

}  // namespace engine::UI
