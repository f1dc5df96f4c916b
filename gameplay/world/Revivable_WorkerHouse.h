#pragma once

#include <cstdint>
#include <string>

#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"
#include "gameplay/world/Revivable_Repairable.h"

class Currency;
class CurrencyZone;

// The house of a rescued worker: once repaired, its drop grid receives the items the worker
// brings back, and the astronaut collects them there. While the player is away a repaired
// house fills its grid with one item per c_EarningsFrequency seconds.
class Revivable_WorkerHouse : public Revivable_Repairable {
public:
    // Seconds away per offline item.
    static constexpr int32_t c_EarningsFrequency = 500;

    // Designer-set.
    engine::Ref<CurrencyZone> m_CurrencyZone;

    engine::Vector3 GetWorkerTarget() const;
    bool CanAddCurrency() const;
    void AddCurrency(Currency* _Currency);
    // Items earned away: `_HoursBeforeFull` hours or more away fill every free spot, less
    // earns one item per c_EarningsFrequency seconds; never more than the free spots, never
    // anything for a clock set back.
    static int32_t OfflineItems(double _SecondsAway, int32_t _HoursBeforeFull, int32_t _FreeSpots);
    void ApplyOfflineEarnings();

    std::string TimeReduceRvKey() const override { return "WorkerHouseTimeReduce"; }
    void Validate() override;

    void Start() override;
    void Fields(engine::FieldVisitor& _Visitor) override;
};
