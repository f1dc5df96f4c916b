#pragma once

#include <string>

#include "engine/Ref.h"
#include "engine/Template.h"
#include "gameplay/player/HoldCurrencies.h"
#include "gameplay/player/ICollectCurrency.h"

class Currency;
class GenerateCurrencyUI;

// A stockpile the idle astronaut empties one item at a time (a machine's output); its
// gauge shows quantity / capacity and the production progress.
class HoldCurrencies_Pickable : public HoldCurrencies, public ICollectCurrency {
public:
    // Designer-set.
    engine::TemplateRef<GenerateCurrencyUI> m_GenerateCurrencyUIPrefab;

    // Run time.
    bool m_IsProductionBoosted = false;
    engine::Ref<GenerateCurrencyUI> m_GenerateCurrencyUI;

    void Fields(engine::FieldVisitor& _Visitor) override;
    void Awake() override;
    void SetEnabled(bool _Enabled) override;
    void SetCurrencyCount() override;
    void UpdateVisualCount() override;

    std::string GetName() override { return Name(); }
    bool HasCurrency() override { return m_Quantity > 0; }
    // One unit: a passive item of the resource at the stockpile; null when empty.
    Currency* PickCurrency() override;

    void SetProductionBoosted(bool _Boosted);
    bool IsProductionBoosted() const { return m_IsProductionBoosted; }
    // The production progress, 0..1.
    void SetFillAmount(float _Fill);

private:
    void RefreshFillColor();
};
