#pragma once

#include <string>

class Currency;

// A source that the idle astronaut empties into its bag (physics layer "CollectCurrency").
class ICollectCurrency {
public:
    virtual ~ICollectCurrency() = default;
    // A name for log lines.
    virtual std::string GetName() = 0;
    // False drops the source and ends a running collect routine.
    virtual bool HasCurrency() = 0;
    // Hands over one item, which the collector makes passive and takes; null ends the
    // collect routine with a logged error.
    virtual Currency* PickCurrency() = 0;
};
