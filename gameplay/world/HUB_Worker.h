#pragma once

#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/world/Revivable.h"

// A worker of the HUB, counted with the planet's workers. For now its least form (the
// revival and the resource it gathers); its jobs come with the HUB workers themselves.
class HUB_Worker : public Revivable {
public:
    engine::Ref<CurrencyData> m_CurrencyData;

    void Fields(engine::FieldVisitor& _Visitor) override {
        Revivable::Fields(_Visitor);
        _Visitor.Field("m_CurrencyData", m_CurrencyData);
    }
};
