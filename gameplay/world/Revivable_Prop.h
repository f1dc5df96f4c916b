#pragma once

#include "gameplay/world/Revivable.h"

// A decoration that comes alive with the bubbles and does nothing else.
class Revivable_Prop : public Revivable {};

// A decorative bridge that shows its dead look from the first frame.
class Revivable_FishingBridge : public Revivable {
public:
    void Awake() override;
};
