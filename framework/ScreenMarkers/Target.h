#pragma once

#include <cstdint>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace CustomPackages {

class ScreenMarkersManager;

// Puts its object on the scene's ScreenMarkersManager: a marker from its start, kept at its
// position every frame, removed with OnRemove or when the object is destroyed.
class Target : public engine::Behaviour {
public:
    // The marker's slot, -1 when it has none.
    int32_t m_Index = -1;
    engine::Ref<ScreenMarkersManager> m_MarkersManager;

    void OnRemove();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace CustomPackages
