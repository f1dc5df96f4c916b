#pragma once

#include <cstdint>

#include "engine/Behaviour.h"

// A scene switch for a remote A/B test: switches its own object on or off by a tunable,
// once, at creation. It wakes before ordinary components, so a switched-off object's
// other components never wake.
class ABTest : public engine::Behaviour {
public:
    static constexpr int32_t c_ExecutionOrder = -100;

    int32_t ExecutionOrder() const override { return c_ExecutionOrder; }
    void Awake() override { ApplyABTest(); }

    virtual void ApplyABTest() = 0;

protected:
    // The object stays active exactly when the tunable equals `activate`.
    void ActivateWhen(bool tunable, bool activate);
};
