#pragma once

#include <cstdint>

class Currency;
class CurrencyData;

// A receiver of resources from the astronaut (physics layer "NeedCurrency").
class INeedCurrency {
public:
    virtual ~INeedCurrency() = default;
    // False while it takes nothing; the astronaut then drops it from its list.
    virtual bool CanGiveCurrency() = 0;
    // Whether it takes that resource now; asked before each hand-over.
    virtual bool CanGiveCurrency(const CurrencyData* _CurrencyData) = 0;
    // Whether it takes that amount of that resource.
    virtual bool CanGiveCurrency(const CurrencyData* _CurrencyData, int32_t _Amount) = 0;
    // Units of that resource still needed, 0 when none.
    virtual int32_t GetCurrencyNeededAmount(const CurrencyData* _CurrencyData) = 0;
    // Receives one item (already passive) worth `_Amount` units; the item belongs to the
    // receiver from then on. Answers the units it counted (0 .. _Amount): the giver keeps
    // the rest, so a refused or partly refused gift is never lost.
    virtual int32_t GiveCurrency(Currency* _Currency, int32_t _Amount) = 0;
};
