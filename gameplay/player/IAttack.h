#pragma once

#include <cstdint>

#include "engine/Vector3.h"

// A combat participant; registered with the attack registry from creation to destruction.
class IAttack {
public:
    static constexpr int32_t c_PlayerTeam = 0;
    static constexpr int32_t c_EnemyTeam = 1;

    virtual ~IAttack() = default;
    // Participants of the same team never target each other.
    virtual int32_t GetAttackTeam() = 0;
    // The position ranges are measured from.
    virtual engine::Vector3 GetAttackPosition() = 0;
    // The point bullets fly at.
    virtual engine::Vector3 GetAttackTarget() = 0;
    // Dead participants are neither targeted nor damaged.
    virtual bool IsDead() = 0;
    // Called by a bullet that reaches a live target.
    virtual void TakeDamage(IAttack* _Attacker, float _Damage) = 0;
    // A bullet hits when its horizontal distance to GetAttackTarget() is below this.
    virtual float GetToleranceDistance() = 0;
};
