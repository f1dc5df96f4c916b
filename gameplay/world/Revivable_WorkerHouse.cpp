/*
 * Passes a worker's deliveries on to a CurrencyZone and tops that zone up at start for the time
 * the player was away. The zone follows the repair: Start enables or disables it from the state
 * already known, and Validate enables it when the repair is made. Without a zone the house accepts
 * no currency, which keeps its worker waiting.
 */
#include "gameplay/world/Revivable_WorkerHouse.h"

#include <algorithm>
#include <cmath>

#include "engine/Transform.h"
#include "engine/TypeRegistration.h"
#include "framework/Save/SaveManager.h"
#include "gameplay/player/CurrencyZone.h"
#include "gameplay/world/GenerateCurrency.h"
#include "monetisation/Shop/IAPManager.h"
#include "platform/culture/DateTime.h"

OUTPOST_REGISTER_COMPONENT(Revivable_WorkerHouse)

void Revivable_WorkerHouse::Start() {
    // Circles have initialised every element before any start: the repair is known here.
    if (CurrencyZone* zone = m_CurrencyZone.Get()) zone->SetEnabled(m_IsRepaired);
    if (m_IsRepaired) ApplyOfflineEarnings();
}

// With 20 free spots and 12 hours before full, 1,700 seconds away gives 3 items (3.4 rounded
// down), 11 hours gives 79 by rate but is capped at 20, and 12 hours gives 20 directly.
int32_t Revivable_WorkerHouse::OfflineItems(double _SecondsAway, int32_t _HoursBeforeFull, int32_t _FreeSpots) {
    // The negated comparison also turns away a NaN, which a plain test for zero or less would let
    // through.
    if (_FreeSpots <= 0 || !(_SecondsAway > 0.0)) return 0;
    if (_SecondsAway / 3600.0 >= static_cast<double>(_HoursBeforeFull)) return _FreeSpots;
    const double items = std::floor(_SecondsAway / static_cast<double>(c_EarningsFrequency));
    // The smaller value is picked while still a double, so a very long absence cannot overflow the
    // cast.
    return static_cast<int32_t>(std::min(items, static_cast<double>(_FreeSpots)));
}

void Revivable_WorkerHouse::ApplyOfflineEarnings() {
    CurrencyZone* zone = m_CurrencyZone.Get();
    SaveManager* save = m_SaveManager.Get();
    if (!zone || !save) return;
    // The whole time away counts, days included.
    const platform::TimeSpan away = platform::DateTime::Now() - save->GetLastDateTime();
    // The hook is optional: when it is not set, the default number of hours applies.
    const int32_t hoursBeforeFull = GenerateCurrency::s_HoursBeforeFullStock ? GenerateCurrency::s_HoursBeforeFullStock()
                                                                           : GenerateCurrency::c_DefaultHoursBeforeFullStock;
    const int32_t items = OfflineItems(away.TotalSeconds(), hoursBeforeFull, zone->GetCapacity());
    if (items > 0) zone->FillSlot(items);
}

engine::Vector3 Revivable_WorkerHouse::GetWorkerTarget() const {
    CurrencyZone* zone = m_CurrencyZone.Get();
    return zone ? zone->GetTransform()->Position() : GetTransform()->Position();
}

bool Revivable_WorkerHouse::CanAddCurrency() const {
    CurrencyZone* zone = m_CurrencyZone.Get();
    return zone && zone->CanAddCurrency();
}

void Revivable_WorkerHouse::AddCurrency(Currency* _Currency) {
    if (CurrencyZone* zone = m_CurrencyZone.Get()) zone->AddCurrency(_Currency, false, true);
}

void Revivable_WorkerHouse::Validate() {
    Revivable_Repairable::Validate();
    if (CurrencyZone* zone = m_CurrencyZone.Get()) zone->SetEnabled(true);
    if (IAPManager* iap = SingletonMB<IAPManager>::Instance()) iap->SetPendingIAPPopUp("BoughtWorkerHouse");
}

void Revivable_WorkerHouse::Fields(engine::FieldVisitor& _Visitor) {
    Revivable_Repairable::Fields(_Visitor);
    _Visitor.Field("m_CurrencyZone", m_CurrencyZone);
}
