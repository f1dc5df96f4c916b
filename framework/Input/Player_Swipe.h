#pragma once

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"
#include "framework/Input/ISwipeController.h"

namespace engine {
class Transform;
}

namespace CustomPackages {

// Demo receiver of a SwipeController: slides its object along the world x axis by each
// swipe offset.
class Player_Swipe : public engine::Behaviour, public ISwipeController {
public:
    engine::Ref<engine::Transform> m_Transform;
    // The position the object is moved to (its world position at creation, then shifted).
    engine::Vector3 m_PosBuffer;

    void Awake() override;
    void OnStartMove(float _Pos) override { (void)_Pos; }
    void OnMove(float _Offset) override;
    void OnEndMove(float _Pos) override { (void)_Pos; }
};

}  // namespace CustomPackages
