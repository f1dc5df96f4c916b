#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"
#include "framework/Flow/GamePhase.h"
#include "framework/Singleton/SingletonMB.h"

class Bonus;
class BonusData;
class PlayerStack;
class UpgradeData;

// The upgrade side of the desk: every account-wide progression under "Upgrades" (sorted by
// m_Order), levels bought with money, bonus levels from tickets and rewarded videos, and
// onUpgrade raised for every level change and, when play starts, for every progression so
// that the astronaut takes its speed, life, bag capacity and tool level.
class DeskManager : public SingletonMB<DeskManager> {
public:
    static constexpr const char* c_FireRateKey = "FireRate";
    // The placement of a bonus level's video or ticket is this followed by the save key.
    static constexpr const char* c_BonusLevelPrefix = "DeskUpgrade_";

    std::vector<engine::Ref<UpgradeData>> m_Upgrades;
    bool m_IsRVAvailable = false;

    // (progression, purchased level, value at the level with bonus, applied at start of play)
    engine::Event<UpgradeData*, int32_t, float, bool> onUpgrade;

    // Loads and sorts the progressions shown at the desk (the weapon's is left out while
    // the planets have neither metal nor enemies) and gives the desk screen a row for each.
    void InitUpgrades();
    // The desk screen shows this one progression only (InitUpgrades brings the list back).
    void FilterUpgrade(UpgradeData* _Data);
    // Raises onUpgrade(data, level, value, true) for every progression, in order, so that
    // the astronaut takes every stored value.
    void ApplyUpgrades();
    // One level bought with money: paid, saved, heard, reported, announced. The desk's buy
    // button calls it only when the level is affordable.
    void Upgrade(UpgradeData* _Data, bool _IsInit);
    // _Count free levels, or what is left of a finite progression when fewer remain.
    void UpgradeBonus(UpgradeData* _Data, int32_t _Count, bool _IsInit);
    // The desk's bonus button: one free level for a held ticket, else after a rewarded video.
    void OnBonusLevelButton(UpgradeData* _Data);
    bool IsUpgradeMaxed(const std::string& _SaveKey) const;
    UpgradeData* FindUpgrade(const std::string& _SaveKey) const;

    // The desk screen's upgrade rows drawn again with the rewarded-video availability.
    void RefreshUpgradeRows();
    void OnUpgradeViewOpened() { RefreshUpgradeRows(); }
    void OnCurrencyChanged() { RefreshUpgradeRows(); }
    void OnRewardedVideoAvailable(bool _Available);
    // The bag-upgrade bonus adds its levels to the bag capacity, the maximum-tool bonus
    // fills the tool progression; other bonuses are not the desk's.
    void OnBonusActivated(Bonus* _Bonus, BonusData* _Data, engine::Vector3 _Position, bool _Enabled);
    // Follows this stack (the astronaut's) to redraw the rows when what it carries changes.
    void Bind(PlayerStack* _Stack);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static bool IsHidden(const UpgradeData* _Data);
    void OnGamePhaseChanged(GamePhase _Old, GamePhase _New);
    engine::Subscription m_PhaseListener;
    engine::Subscription m_RVAvailability;
    engine::Subscription m_BonusListener;
    engine::Subscription m_StackChanged;
    engine::Ref<PlayerStack> m_PlayerStack;
};
