#pragma once

#include <cstdint>
#include <vector>

#include "engine/Ref.h"
#include "engine/Template.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "gameplay/player/CurrencyZone.h"
#include "gameplay/player/INeedCurrency.h"
#include "gameplay/player/IWorldCurrencyUI.h"

// A drop grid the astronaut pays into: each unit given takes a free spot and stays there
// until its owner takes it back; a widget shows the free spots.
class CurrencyZone_Dropable : public CurrencyZone, public INeedCurrency {
public:
    // Designer-set.
    engine::TemplateRef<engine::GameObject> m_CurrencyUIPrefab;
    engine::Vector3 m_UILocalPos;
    engine::Vector2 m_UIOffsets;

    // Run time.
    engine::Ref<IWorldCurrencyUI> m_CurrencyUI;
    engine::Ref<engine::GameObject> m_CurrencyUIObject;

    void Fields(engine::FieldVisitor& _Visitor) override;
    void Awake() override;
    void SetEnabled(bool _Enabled) override;
    void OnCurrencyPlaced(Currency* _Currency) override;

    bool CanGiveCurrency() override;
    bool CanGiveCurrency(const CurrencyData* _CurrencyData) override;
    bool CanGiveCurrency(const CurrencyData* _CurrencyData, int32_t _Amount) override;
    // Free spots that are not receiving an item, for the grid's resource; 0 otherwise.
    int32_t GetCurrencyNeededAmount(const CurrencyData* _CurrencyData) override;
    // One item per unit: the given item takes the first free spot and each further unit a
    // new item of the resource, as long as spots are free. Answers the units placed (and
    // saved); the giver keeps the rest.
    int32_t GiveCurrency(Currency* _Currency, int32_t _Amount) override;

    // Items of that resource settled on their spots.
    int32_t GetCurrencyAmount(const CurrencyData* _CurrencyData) const;
    bool HasCurrencyCount(const CurrencyData* _CurrencyData, int32_t _Count) const {
        return GetCurrencyAmount(_CurrencyData) >= _Count;
    }
    // Takes up to _Count settled items of that resource off their spots, in spot order, and
    // hands them back; the saved count is left to TookCurrency.
    std::vector<Currency*> PickCurrencyCount(const CurrencyData* _CurrencyData, int32_t _Count);
    // Removes _Count from the saved count.
    void TookCurrency(int32_t _Count) { AddSavedCount(-_Count); }

    // The widget shows the free spots.
    void RefreshUI();
};
