#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Ref.h"
#include "framework/Flow/GamePhase.h"
#include "framework/Singleton/SingletonMB.h"

class UpgradeData;

// The upgrade side of the desk: every account-wide progression under "Upgrades" (sorted by
// m_Order), levels bought with money, bonus levels from tickets and rewarded videos, and
// onUpgrade raised for every level change and, when play starts, for every progression so
// that the astronaut takes its speed, life, bag capacity and tool level.
class DeskManager : public SingletonMB<DeskManager> {
public:
    static constexpr const char* c_FireRateKey = "FireRate";
    static constexpr const char* c_BonusLevelTrigger = "UpgradeBonusLevel";

    std::vector<engine::Ref<UpgradeData>> m_Upgrades;
    bool m_IsRVAvailable = false;

    // (progression, purchased level, value at the level with bonus, applied at start of play)
    engine::Event<UpgradeData*, int32_t, float, bool> onUpgrade;

    // Loads and sorts the progressions shown at the desk (the weapon's is left out while
    // the planets have neither metal nor enemies).
    void LoadUpgrades();
    // Raises onUpgrade(data, level, value, true) for every progression, in order.
    void InitUpgrades();
    // One level bought with money: paid, saved, heard, reported, announced. The desk's buy
    // button calls it only when the level is affordable.
    void Upgrade(UpgradeData* _Data, bool _IsInit);
    // _Count free levels, or what is left of a finite progression when fewer remain.
    void UpgradeBonus(UpgradeData* _Data, int32_t _Count, bool _IsInit);
    // The desk's bonus button: one free level for a held ticket, else after a rewarded video.
    void OnBonusLevelButton(UpgradeData* _Data);
    bool IsUpgradeMaxed(const std::string& _SaveKey) const;
    UpgradeData* FindUpgrade(const std::string& _SaveKey) const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static bool IsHidden(const UpgradeData* _Data);
    void OnGamePhaseChanged(GamePhase _Old, GamePhase _New);
    engine::Subscription m_PhaseListener;
    engine::Subscription m_RVAvailability;
};
