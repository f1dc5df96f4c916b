#pragma once

#include <cstdint>

#include "engine/Vector2.h"

// A screen as the layer arbitration sees it (UIBinding): whether it is up, its layer, its
// touch receiver, and whether a screen position lies over one of its graphics. View<T>
// implements it; Show and Hide let the arbitration (and buttons wired in content) drive a
// screen without knowing its type.
class IView {
public:
    virtual ~IView() = default;

    virtual bool IsVisible() const = 0;
    virtual int32_t GetLayerIndex() const = 0;
    virtual void EnableRaycaster(bool _Enable) = 0;
    virtual bool IsOverUI(engine::Vector2 _ScreenPos) = 0;
    virtual bool IsIgnoredForMovements() const = 0;

    virtual void Show() = 0;
    virtual void Hide() = 0;
};
