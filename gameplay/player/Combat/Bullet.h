#pragma once

#include <cstdint>

#include "engine/AnimationCurve.h"
#include "engine/Behaviour.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "gameplay/player/IAttack.h"

// The projectile both sides fire. It flies along the straight line towards where its target
// stood at launch, up to twice that distance, optionally along an arc, and hurts the target
// (once) as soon as it passes horizontally within the target's tolerance. A bullet that
// reaches the end of its line is put back on the aim point and tested there one last time.
class Bullet : public engine::Behaviour {
public:
    // Designer-set.
    bool m_HasHeight = false;
    float m_HeightFactor = 0.0f;
    engine::AnimationCurve m_HeightCurve;

    // Who fired and whom it flies at.
    engine::Ref<IAttack> m_Attacker;
    engine::Ref<IAttack> m_Targetable;

    void Launch(IAttack* _Attacker, IAttack* _Targetable, float _Speed, int32_t _Damage);
    // Hurts the target when it is still there and alive; destroys the bullet in every case.
    void TouchTarget(float _Damage);

    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    engine::Routine Flight(float _Speed, int32_t _Damage);
    // True when the bullet lies horizontally within the target's tolerance of its aim point.
    bool IsOnTarget() const;
};
