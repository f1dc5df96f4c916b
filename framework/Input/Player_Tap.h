#pragma once

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"
#include "framework/Input/ITapController.h"

namespace engine {
class Transform;
}

namespace CustomPackages {

// Demo receiver of a TapController: moves its object to each tap position.
class Player_Tap : public engine::Behaviour, public ITapController {
public:
    engine::Ref<engine::Transform> m_Transform;

    void Awake() override { m_Transform = GetTransform(); }
    void OnTap(engine::Vector3 _Pos) override;
};

}  // namespace CustomPackages
