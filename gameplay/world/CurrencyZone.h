#pragma once

#include "engine/Behaviour.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "gameplay/player/CurrencyData.h"

// A stockpile zone where a machine lays its items. For now its least form: the resource it
// holds (what the converter's mission shows); the grid, the items and their pick-up come
// with the stockpiles themselves.
class CurrencyZone : public engine::Behaviour {
public:
    engine::Ref<CurrencyData> m_CurrencyHolded;

    void Fields(engine::FieldVisitor& _Visitor) override { _Visitor.Field("m_CurrencyHolded", m_CurrencyHolded); }
};
