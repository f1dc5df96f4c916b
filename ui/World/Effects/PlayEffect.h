#pragma once

#include <string>

#include "engine/Behaviour.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"
#include "engine/animation/Animator.h"

// Fires an animator trigger again and again, after a delay drawn each time from a range
// (game time), so that copies of one decoration do not move in step.
class PlayEffect : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> m_Animator;
    float m_Speed = 1.0f;
    // Minimum and maximum seconds between two triggers.
    engine::Vector2 m_LaunchDelayRange{2.0f, 5.0f};
    std::string m_Trigger = "Play";
    float m_LaunchDelay = 0.0f;

    void Awake() override;
    void Update() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    void DrawDelay();
};
