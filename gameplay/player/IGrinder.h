#pragma once

#include <string>

#include "engine/Vector3.h"

namespace engine {
class Transform;
}
class CurrencyData;

// Whoever holds a grinding tool; called by the tools only.
class IGrinder {
public:
    virtual ~IGrinder() = default;
    // The tool's hit moment: the grinder applies a hit to its node or nodes.
    virtual void GrindHit() = 0;
    virtual engine::Transform* GetGrinderTransform() = 0;
    // The point the tool works at.
    virtual engine::Vector3 GetGrindablePos() = 0;
    // Shows the animation state at a normalised time.
    virtual void PlayAnimState(const std::string& _StateName, float _Percent) = 0;
    // Cross-fades to the state over a normalised duration, starting at a normalised time.
    virtual void CrossFadeAnimState(const std::string& _StateName, float _Duration, float _Percent) = 0;
    // The resource being ground, or null.
    virtual CurrencyData* GetGrindableCurrency() = 0;
};
