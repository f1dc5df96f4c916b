#pragma once

#include <string>

#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "gameplay/world/CurrencyZone.h"
#include "gameplay/world/Revivable_Repairable.h"

// A machine that turns one resource into another, repaired once. For now its least form:
// a repairable with its output zone (the repair, its need and its save are the
// repairable's); the conversion itself comes with the converters.
class Converter : public Revivable_Repairable {
public:
    engine::Ref<CurrencyZone> m_TargetZone;

    std::string TimeReduceRvKey() const override { return "ConverterTimeReduce"; }

    void Fields(engine::FieldVisitor& _Visitor) override {
        Revivable_Repairable::Fields(_Visitor);
        _Visitor.Field("m_TargetZone", m_TargetZone);
    }
};
