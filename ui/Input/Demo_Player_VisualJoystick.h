#pragma once

#include "engine/Behaviour.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "ui/Input/VisualJoystick.h"

namespace CustomPackages {

// Demo of the joystick's outputs: places two markers in their parents' XZ planes at the
// joystick's position and direction, scaled by m_Amplitude.
class Demo_Player_VisualJoystick : public engine::Behaviour {
public:
    // Designer-set.
    engine::Ref<VisualJoystick> m_Joystick;
    engine::Ref<engine::Transform> m_PositionTr;
    engine::Ref<engine::Transform> m_DirectionTr;
    float m_Amplitude = 1.0f;

    void Update() override;
    void Fields(engine::FieldVisitor& _Visitor) override {
        _Visitor.Field("m_Joystick", m_Joystick);
        _Visitor.Field("m_PositionTr", m_PositionTr);
        _Visitor.Field("m_DirectionTr", m_DirectionTr);
        _Visitor.Field("m_Amplitude", m_Amplitude);
    }
};

}  // namespace CustomPackages
