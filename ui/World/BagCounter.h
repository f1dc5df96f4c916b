#pragma once

#include <cstdint>

#include "engine/GameObject.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/Text.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "ui/World/FollowCamera.h"

// A bag counter in the world: amount / max in plain numbers, with a full alert.
class BagCounter : public FollowCamera {
public:
    engine::Ref<engine::UI::CanvasGroup> m_CanvasGroup;
    engine::Ref<engine::UI::Text> m_CounterText;
    engine::Ref<engine::GameObject> m_FullAlertGo;
    engine::Vector3 m_CamLocalPos{0.0f, 2.6f, 0.0f};
    engine::Vector2 m_CamOffsets;

    void SetCounter(int32_t _Amount, int32_t _MaxAmount);
    void EnableFullAlert(bool _Enable);

    void Awake() override;
    void Fields(engine::FieldVisitor& _Visitor) override;
};
