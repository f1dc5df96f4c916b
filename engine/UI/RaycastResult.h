#pragma once

#include <cstdint>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace engine::UI {

class BaseRaycaster;

// One thing a pointer lands on.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<BaseRaycaster> module;  // the raycaster that found it
    float distance = 0.0f;      // from the event camera (0 for overlay canvases)
    float index = 0.0f;         // order within its raycaster's answer
    int32_t depth = 0;          // draw order inside its canvas: greater is on top
    int32_t sortingLayer = 0;
    int32_t sortingOrder = 0;
    Vector3 worldPosition;
    Vector3 worldNormal;
    Vector2 screenPosition;

    bool IsValid() const { return gameObject.Get() != nullptr; }
    void Clear() { *this = RaycastResult{}; }
};

}  // namespace engine::UI
