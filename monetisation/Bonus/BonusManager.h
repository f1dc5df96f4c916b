#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Event.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "engine/Vector3.h"
#include "framework/Flow/GamePhase.h"
#include "framework/Singleton/SingletonMB.h"

class Bonus;
class BonusCurrencyPack;
class BonusData;
class BubbleSpot;
class CurrencyData;
class IAPBonusData;
class IGrindable;
class PermaBonusData;
class Player;
class RVBonus_SpaceCapsule;
class RVBonusData;
class RVBonusData_SpaceCapsule;

// The bonus system of the scene "Game": drops pickups next to the astronaut while it grinds,
// drops purchase offers at machines and timed bubbles, runs the timed bonuses (shown on the
// HUD, ended on time, also across a restart), sends an asteroid on a timer, places the space
// capsule, and runs the permanent-bonus choice of the spaceship's steps. It owns the two
// bonus events of the game.
class BonusManager : public SingletonMB<BonusManager> {
public:
    // One running timed bonus: elapsed game time over the data's duration.
    struct TimedBonus {
        engine::Ref<RVBonusData> m_BonusData;
        float m_Time = 0.0f;
        bool m_IsFlashing = false;
        float UpdateTime();
    };

    // (world bonus or none, its data, where it was taken, enabled): enabled true when a
    // bonus is taken or activated, false when a timed bonus runs out.
    engine::Event<Bonus*, BonusData*, engine::Vector3, bool> onBonusActivated;
    // Raised after a chosen permanent bonus has been applied (its save-store value is
    // already updated); listeners test the data's m_BonusKey ("PermaBonus_...").
    engine::Event<const PermaBonusData*> onPermaBonusActivated;

    // --- Designer-set (the probabilities, delays and thresholds read remotely at LOADING) ---
    float m_GlobalDelay = 20.0f;
    engine::Ref<RVBonusData> m_BagUpgradeRVBonus;
    float m_BagUpgradeRVBonusProba = 0.4f;
    float m_BagUpgradeRVBonusDelay = 90.0f;
    float m_BagUpgradeRVBonusBagThreshold = 0.5f;
    engine::Ref<RVBonusData> m_GoldenPickaxeRVBonus;
    engine::Ref<RVBonusData> m_GoldenBagRVBonus;
    float m_GoldenRVBonusProba = 0.2f;
    float m_GoldenRVBonusDelay = 90.0f;
    float m_GoldenRVBonusBagThreshold = 0.8f;
    engine::Ref<RVBonusData> m_EndTutoBonus;
    engine::Ref<RVBonusData_SpaceCapsule> m_SpaceCapsuleBonus;
    engine::Ref<IAPBonusData> m_BagUpgradeIAPBonus;
    float m_BagUpgradeIAPBonusProba = 0.1f;
    float m_BagUpgradeIAPBonusDelay = 90.0f;
    float m_BagUpgradeIAPBagThreshold = 0.5f;
    engine::Ref<IAPBonusData> m_ToolUpgradeIAPBonus;
    float m_ToolUpgradeIAPBonusProba = 0.1f;
    float m_ToolUpgradeIAPBonusDelay = 90.0f;
    float m_ToolUpgradeIAPBonusBagThreshold = 0.5f;
    engine::Ref<IAPBonusData> m_MachineCapacityIAPBonus;
    float m_MachineCapacityIAPBonusProba = 0.1f;
    float m_MachineCapacityIAPBonusDelay = 90.0f;
    engine::Ref<IAPBonusData> m_NoMoreTimedBubbleIAPBonus;
    float m_NoMoreTimedBubbleIAPBonusProba = 0.3f;
    float m_NoMoreTimedBubbleIAPBonusDelay = 120.0f;
    // A timed level shorter than an hour whose minutes do not exceed this does not try the
    // offer that removes timers (read by the bubble spots).
    int32_t m_MinTimeForNoMoreTimeBubbleProc = 10;
    float m_AnimHeight = 2.0f;
    float m_AnimDuration = 1.0f;
    engine::AnimationCurve m_AnimCurve;
    engine::TemplateRef<BonusCurrencyPack> m_BonusCurrencyPack;
    bool m_BonusCurrencyPackEnabled = true;
    float m_BonusCurrencyPackStartDelay = 250.0f;
    float m_BonusCurrencyPackDelay = 180.0f;
    // The permanent-bonus choice.
    std::string m_PermaChoiceText;
    std::string m_PermaChoiceMoreText;
    int32_t m_PermaChoiceCount = 3;

    // --- Run time ---
    bool m_IsPlaying = false;
    float m_CurrencyPackDelay = 0.0f;
    std::vector<TimedBonus> m_TimedBonuses;
    std::vector<engine::Ref<Bonus>> m_Bonuses;
    bool m_IsGlobalWaiting = false;
    float m_GlobalRemTime = 0.0f;
    bool m_IsRVAvailable = false;
    float m_playTime = 0.0f;
    float m_timeSinceLastSpaceCapsule = 0.0f;
    engine::Ref<RVBonus_SpaceCapsule> m_spaceCapsule;
    bool m_firstSpaceCapsule = true;
    bool m_IsPermaChoiceDone = false;
    std::vector<engine::Ref<PermaBonusData>> m_PermaBonuses;
    std::vector<engine::Ref<PermaBonusData>> m_PermaChoices;
    std::vector<engine::Ref<PermaBonusData>> m_ChosenPermaBonuses;
    engine::Ref<PermaBonusData> m_PendingPermaBonusData;
    std::function<void()> m_PermaChoiceCallback;

    // --- Operations ---
    // A rewarded-video pickup's reward was granted.
    void ActivateBonus(Bonus* _Bonus);
    // A bonus activated from its data alone (a mission reward).
    void ActivateBonus(BonusData* _BonusData);
    void MachineBuildOrCollectedFrom(engine::Vector3 _Position);
    void OnTimedBubbleNeedsCompleted(engine::Vector3 _Position);
    void RegisterBubbleSpot(BubbleSpot* _BubbleSpot);
    const std::vector<engine::Ref<BubbleSpot>>& BubbleSpots() const { return m_BubbleSpots; }
    bool IsTimedBonusRunning(const std::string& _Key) const;

    // The permanent-bonus choice.
    bool IsPermaChoiceOpen() const { return m_PermaChoiceOpen; }
    void StartPermaBonusChoice(int32_t _SpaceshipLevel, const std::vector<engine::Ref<PermaBonusData>>& _Excluded,
                               std::function<void()> _Callback);
    void OnPermaChoiceButton(PermaBonusData* _Data);
    void EndPermaBonusChoice();

    // Save keys of a running timed bonus (Level file): its end on the wall clock and the
    // seconds it had left when last saved.
    static std::string TimedEndKey(const std::string& _BonusKey) { return "TimedBonusEnd_" + _BonusKey; }
    static std::string TimedLeftKey(const std::string& _BonusKey) { return "TimedBonusLeft_" + _BonusKey; }
    // The folder of the bonus definitions, searched for the timed bonuses saved at a restart.
    static constexpr const char* c_BonusFolder = "Bonuses";
    static constexpr const char* c_PermaBonusFolder = "PermaBonuses";
    static constexpr const char* c_BlockOwner = "PermaBonusChoice";

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool _Paused) override;
    void OnApplicationQuit() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    void OnGamePhaseChanged(GamePhase _Old, GamePhase _New);
    void OnRewardedVideoAvailable(bool _Available);
    void OnGrindCurrency(IGrindable* _Grindable);
    void ReadTunables();
    void UpdateTimedBonuses();
    void UpdateAsteroid();
    void UpdateSpaceCapsule();
    void SpawnAsteroid();
    void StartTimedBonus(RVBonusData* _Data, float _Elapsed);
    void SaveTimedBonus(const TimedBonus& _Timed);
    void ForgetTimedBonus(const std::string& _BonusKey);
    void SaveTimedBonuses();
    void RestoreTimedBonuses();
    // Drops: the pickup of _Data's template from _From towards _Angle; from the astronaut
    // or from a machine or bubble (further out).
    bool TryDrop(BonusData* _Data, float _Threshold, float _Proba, float _Delay, float _BagPercent, float& _Angle);
    Bonus* CreateBonus(BonusData* _Data, engine::Vector3 _From, float _Angle, bool _FromPlayer);
    float LargestBubbleRadius() const;
    engine::Routine DropAnimation(engine::Ref<Bonus> _Bonus, engine::Vector3 _From, engine::Vector3 _To);
    bool ChooseSpaceCapsuleGoal(engine::Ref<CurrencyData>& _Currency, int32_t& _Amount);
    void OnSpaceCapsuleOver();
    void RefreshPermaButtons();
    void ApplyPermaBonus(PermaBonusData* _Data);
    void OnPermaRVGranted();
    engine::Routine LoseItButtonRoutine();
    void OnSubBought();

    std::vector<engine::Ref<BubbleSpot>> m_BubbleSpots;
    engine::Ref<Player> m_Player;
    engine::Subscription m_GrindListener;
    engine::Subscription m_PhaseListener;
    engine::Subscription m_RVListener;
    engine::Subscription m_SubListener;
    engine::Subscription m_CapsuleOver;
    bool m_PermaChoiceOpen = false;
    bool m_TimedRestored = false;
    float m_TimedSaveClock = 0.0f;
    engine::RoutineHandle m_LoseItRoutine;
};
