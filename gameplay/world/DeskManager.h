#pragma once

#include <cstdint>
#include <vector>

#include "engine/Event.h"
#include "engine/Ref.h"
#include "framework/Flow/GamePhase.h"
#include "framework/Singleton/SingletonMB.h"

class UpgradeData;

// The upgrade side of the desk. For now what the astronaut needs of it: every account-wide
// progression under "Upgrades" (sorted by m_Order), and onUpgrade raised for each of them
// when play starts, so that the astronaut takes its speed, life, bag capacity and tool level.
// Buying levels comes with the desk station.
class DeskManager : public SingletonMB<DeskManager> {
public:
    std::vector<engine::Ref<UpgradeData>> m_Upgrades;

    // (progression, purchased level, value at the level with bonus, applied at start of play)
    engine::Event<UpgradeData*, int32_t, float, bool> onUpgrade;

    // Raises onUpgrade(data, level, value, true) for every progression, in order.
    void InitUpgrades();

    void Awake() override;
    void OnDestroy() override;

private:
    void OnGamePhaseChanged(GamePhase _Old, GamePhase _New);
    engine::Subscription m_PhaseListener;
};
