#pragma once

#include <cstdint>
#include <string>

#include "engine/Vector2.h"
#include "engine/Vector3.h"

class CurrencyData;

// A world widget of resource lines keyed by the resource asset's name, as the need spots
// and drop zones drive it. The widget component of their widget template implements it;
// the spot shows or hides the widget by activating its object.
class IWorldCurrencyUI {
public:
    virtual ~IWorldCurrencyUI() = default;
    // Places the widget: a local anchor and offsets along the camera's right and up axes.
    virtual void Init(engine::Vector3 _LocalPos, engine::Vector2 _UIOffsets) = 0;
    // Adds a line for that resource.
    virtual void RegisterCurrency(const CurrencyData* _CurrencyData) = 0;
    // Writes a line's count.
    virtual void SetCurrency(const std::string& _Name, int32_t _Value) = 0;
    // Shows or hides a line.
    virtual void EnableCurrency(const std::string& _Name, bool _Enable) = 0;
};
