#pragma once

#include "engine/Ref.h"
#include "engine/Template.h"
#include "gameplay/player/Currency.h"

class FogClearZone;
class Level;

// The metal item: a resource item that opens a hole in the fog around itself while it
// exists (none when it has no fog-zone template).
class Currency_Metal : public Currency {
public:
    // Designer-set.
    engine::TemplateRef<FogClearZone> m_FogClearZonePrefab;
    float m_FogClearZoneRadius = 4.0f;
    float m_FogClearZoneThickness = 1.0f;

    // Run time.
    engine::Ref<Level> m_Level;
    engine::Ref<FogClearZone> m_FogClearZone;

    void Fields(engine::FieldVisitor& _Visitor) override;
    void Awake() override;
    void OnDestroy() override;
};
