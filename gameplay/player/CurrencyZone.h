#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/FieldVisitor.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Transform.h"

class Currency;
class CurrencyData;

// A drop grid: real resource items lying on designer-placed spots, one item per spot, the
// number of items saved per object in the level file (family m_SaveKey, parent's name
// included). The receiving variant takes items from the astronaut; the picking variant is
// an output the astronaut picks up item by item.
class CurrencyZone : public engine::Behaviour {
public:
    // Seconds of an item's straight flight onto its spot.
    static constexpr float c_MoveDuration = 1.0f;

    struct DropSpot {
        bool m_IsFree = true;    // no item assigned
        bool m_IsMoving = false; // an item is flying onto it
        engine::Ref<engine::Transform> m_Target;
        engine::Ref<Currency> m_Currency;
    };

    // Designer-set.
    std::vector<engine::Ref<engine::Transform>> m_SpotTrs;
    engine::Ref<engine::GameObject> m_ModelGo;
    std::string m_SaveKey;
    engine::Ref<CurrencyData> m_CurrencyType;
    bool m_Enabled = true;

    // Run time, parallel to m_SpotTrs.
    std::vector<DropSpot> m_DropSpots;

    void Fields(engine::FieldVisitor& _Visitor) override;

    // Builds the spots and re-creates the saved items (without saving again).
    void Awake() override;

    // Puts the item on the first free spot, at once or by a one-second flight; with save,
    // the saved count grows by one at once. On a full grid the item only stays under it.
    void AddCurrency(Currency* _Currency, bool _Immediate, bool _Save);
    // _Count new items of the grid's resource, added at once and saved.
    void FillSlot(int32_t _Count);
    virtual void SetEnabled(bool _Enabled);
    bool IsEnabled() const { return m_Enabled; }

    // Free spots (spots without an assigned item).
    int32_t GetCapacity() const;
    int32_t GetNbSpot() const { return static_cast<int32_t>(m_DropSpots.size()); }
    int32_t GetNbSpotTaken() const { return GetNbSpot() - GetCapacity(); }
    bool CanAddCurrency() const { return GetCapacity() > 0; }

    virtual void AffectSpot(Currency* _Currency, DropSpot& _Spot);
    virtual void FreeSpot(Currency* _Currency, DropSpot& _Spot);
    // An item has arrived on its spot.
    virtual void OnCurrencyPlaced(Currency* _Currency) { (void)_Currency; }

    // The saved number of items.
    int32_t GetSavedCount();
    // Adds _Delta to the saved number of items (read, modify, write).
    void AddSavedCount(int32_t _Delta);

protected:
    int32_t FirstFreeSpot() const;
    // The spot holding that item, or -1.
    int32_t SpotOf(const Currency* _Currency) const;

private:
    engine::Routine MoveRoutine(engine::Ref<Currency> _Currency, int32_t _SpotIndex);
};
