#pragma once

#include <cstdint>

#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "gameplay/player/CurrencyData.h"

// An amount of one resource, as rewards list them (an enemy's loot, for one).
struct CurrencyPack {
    engine::Ref<CurrencyData> m_Data;
    int32_t m_Amount = 0;

    void Fields(engine::FieldVisitor& _Visitor) {
        _Visitor.Field("m_Data", m_Data);
        _Visitor.Field("m_Amount", m_Amount);
    }
};
