#pragma once

#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/world/Revivable.h"

// A worker of the planet waiting to be rescued: saved once its area revives for good. For
// now its least form (the revival and the resource it gathers); its rescue scene, its walk
// to the HUB and its work come with the workers themselves.
class Revivable_Worker : public Revivable {
public:
    // Designer-set: the resource it gathers.
    engine::Ref<CurrencyData> m_CurrencyData;

    void Fields(engine::FieldVisitor& _Visitor) override {
        Revivable::Fields(_Visitor);
        _Visitor.Field("m_CurrencyData", m_CurrencyData);
    }
};
