#pragma once

#include "engine/Behaviour.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"
#include "gameplay/player/CurrencyData.h"

// A worker of the take-off line-up, walking to the ship. For now its least form: it keeps
// its target and resource and walks straight at m_Speed until it reaches the ship; the suit
// tint and the animations come with the spaceship ending itself.
class WorkerEnding : public engine::Behaviour {
public:
    float m_Speed = 3.0f;

    engine::Vector3 m_SpaceshipTarget;
    engine::Ref<CurrencyData> m_CurrencyData;
    bool m_IsWalking = false;

    void Init(engine::Vector3 _SpaceshipTarget, CurrencyData* _CurrencyData);
    void Update() override;
    void Fields(engine::FieldVisitor& _Visitor) override { _Visitor.Field("m_Speed", m_Speed); }
};
