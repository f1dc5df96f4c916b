#pragma once

#include "engine/Event.h"
#include "engine/Vector3.h"
#include "framework/Singleton/SingletonMB.h"

class Bonus;
class BonusData;
class PermaBonusData;

// The bonus system of the scene "Game". For now its one channel to the rest of the game:
// the activation event that the astronaut, its stack and the world listen to by bonus key.
class BonusManager : public SingletonMB<BonusManager> {
public:
    // (world bonus or none, its data, where it was taken, enabled): enabled true when a
    // bonus is taken or activated, false when a timed bonus runs out.
    engine::Event<Bonus*, BonusData*, engine::Vector3, bool> onBonusActivated;

    // Raised after a chosen permanent bonus has been applied (its save-store value is
    // already updated when listeners run).
    engine::Event<PermaBonusData*> onPermaBonusActivated;

    // Raises onBonusActivated for a bonus activated from its data alone.
    void ActivateBonus(BonusData* _Data, engine::Vector3 _Position, bool _Enabled) {
        onBonusActivated.Invoke(nullptr, _Data, _Position, _Enabled);
    }
};
