#pragma once

#include <vector>

#include "engine/Event.h"
#include "gameplay/player/CurrencyZone.h"

// A drop grid the astronaut picks up from: each settled item can be touched and collected;
// the grid then frees its spot, raises onPickCurrency and saves one item less.
class CurrencyZone_Pickable : public CurrencyZone {
public:
    engine::Event<> onPickCurrency;

    void OnCurrencyPlaced(Currency* _Currency) override;
    void OnDestroy() override;

private:
    void OnCollected(Currency* _Currency);

    struct Watch {
        engine::Ref<Currency> m_Currency;
        engine::Subscription m_Listener;
    };
    std::vector<Watch> m_Watches;
};
