#pragma once

#include <cstdint>

#include "engine/AnimationCurve.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "gameplay/player/HoldCurrencies.h"
#include "gameplay/player/INeedCurrency.h"
#include "gameplay/player/IWorldCurrencyUI.h"

class Currency;

// A stockpile the astronaut pays into (a machine's input): each gift is counted and saved
// at once and the item flies onto the pile; the widget shows the room left.
class HoldCurrencies_Dropable : public HoldCurrencies, public INeedCurrency {
public:
    // Designer-set.
    float m_AddDuration = 0.4f;
    engine::AnimationCurve m_AddCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    engine::AnimationCurve m_AddHeightCurve;
    engine::TemplateRef<engine::GameObject> m_CurrencyUIPrefab;

    // Run time.
    engine::Ref<IWorldCurrencyUI> m_CurrencyUI;
    engine::Ref<engine::GameObject> m_CurrencyUIObject;
    bool m_IsEnabled = true;

    void Fields(engine::FieldVisitor& _Visitor) override;
    void Awake() override;
    void SetEnabled(bool _Enabled) override;
    void SetCurrencyCount() override;

    bool CanGiveCurrency() override;
    bool CanGiveCurrency(const CurrencyData* _CurrencyData) override;
    bool CanGiveCurrency(const CurrencyData* _CurrencyData, int32_t _Amount) override;
    // Room left, whatever the resource asked about.
    int32_t GetCurrencyNeededAmount(const CurrencyData* _CurrencyData) override;
    // Counts the units (never beyond the room left) and flies the item in. Answers the
    // units counted.
    int32_t GiveCurrency(Currency* _Currency, int32_t _Amount) override;

    int32_t GetCurrencyAmount(const CurrencyData*) { return GetQuantity(); }
    bool HasCurrencyCount(const CurrencyData*, int32_t _Count) { return GetQuantity() >= _Count; }

private:
    engine::Routine IntakeRoutine(engine::Ref<Currency> _Currency);
};
