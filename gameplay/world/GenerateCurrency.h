#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/ICollectCurrency.h"
#include "gameplay/player/ITriggerHandler.h"
#include "gameplay/player/LevelUpgradeData.h"
#include "gameplay/player/NeedCurrency.h"
#include "gameplay/world/Extractor.h"
#include "gameplay/world/MachineUpgrade.h"
#include "gameplay/world/Revivable.h"

class BonusData;
class PermaBonusData;
class DisplayNeedCompletion;
class GoalUnlockCondition;
class GenerateCurrencyUI;
class TextEffect;
class WorldBonusUI;
class WorldUpgradeUI;

// An extractor's production: once bought through its need spot, one unit of its resource
// per interval into a stock of limited capacity, which the idle astronaut empties from the
// collect zone. Interval and capacity follow a per-object upgrade progression and the
// permanent bonuses; a rewarded-video speed bonus shortens the interval for a while. Time
// away from the game produces too, at a tenth of the rate, capped at the capacity.
class GenerateCurrency : public engine::Behaviour, public ICollectCurrency, public ITriggerHandler {
public:
    // Offline seconds are divided by this before they become units.
    static constexpr float c_OfflineEarningsFactor = 10.0f;
    static constexpr const char* c_UpgradeRVName = "ExtractorUpgrade";
    static constexpr const char* c_SpeedBonusRVName = "ExtractorSpeedBonus";
    // Time away from which the stock is simply full, when no notification manager says
    // otherwise (the delay of the first local notification).
    static constexpr int32_t c_DefaultHoursBeforeFullStock = 6;
    // Installed by the notification side; answers the delay of the first notification.
    static inline int32_t (*s_HoursBeforeFullStock)() = nullptr;

    enum class GaugeColor { Normal, Golden, Full };

    // What the stock gauge shows.
    struct GaugeState {
        bool m_Visible = false;
        float m_Fill = 0.0f;
        GaugeColor m_Color = GaugeColor::Normal;
        std::string m_CountText;  // "count/capacity"
    };
    // What the speed-bonus button shows.
    struct BonusButtonState {
        bool m_Visible = false;
        bool m_IsBonusSide = false;  // the running bonus (else the offer)
        float m_Fill = 0.0f;
        std::string m_Title;
        std::string m_DurationText;
        std::string m_RemainingText;  // "12s"
        bool m_HasRVTicket = false;
        bool m_IsRVAvailable = false;
        engine::Vector3 m_LocalPos;
        engine::Vector2 m_Offsets;
    };

    // Designer-set.
    engine::Ref<Revivable> m_Revivable;
    engine::Ref<CurrencyData> m_CurrencyData;
    engine::Ref<NeedCurrency> m_NeedCurrency;
    engine::Ref<Extractor> m_Extractor;
    engine::TemplateRef<DisplayNeedCompletion> m_DisplayNeedCompletionZonePrefab;
    engine::TemplateRef<TextEffect> m_UpgradeTextEffect;
    engine::TemplateRef<GenerateCurrencyUI> m_GenerateCurrencyUIPrefab;
    engine::TemplateRef<WorldUpgradeUI> m_WorldUpgradeUIPrefab;
    engine::TemplateRef<WorldBonusUI> m_SpeedBonusUIPrefab;
    engine::Vector3 m_GenerateCurrencyUILocalPos;
    engine::Vector2 m_GenerateCurrencyUIOffsets;
    engine::Vector3 m_WorldUpgradeUILocalPos;
    engine::Vector2 m_WorldUpgradeUIOffsets;
    float m_SpeedBonusUIOffset = 60.0f;
    std::vector<std::string> m_UpgradeLocaKeys;
    engine::Ref<LevelUpgradeData> m_UpgradeData;
    engine::Ref<LevelUpgradeData> m_UpgradeData_AB;
    std::string m_SpeedBonusLocaKey;
    std::string m_SpeedBonusDurationLocaKey;
    float m_SpeedBonusDuration = 60.0f;
    float m_SpeedBonusFactor = 2.0f;

    // Run time.
    bool m_IsUnlocked = false;
    bool m_IsGenerating = false;
    bool m_IsFull = false;
    float m_Time = 0.0f;
    float m_Frequency = 0.0f;
    float m_PermaBonusFrequencyFactor = 1.0f;
    int32_t m_Count = 0;
    int32_t m_MaxCapacity = 0;
    int32_t m_MachineCapacityBonus = 0;
    int32_t m_PermaBonusCapacityOffset = 0;
    bool m_IsRVAvailable = false;
    engine::Ref<GoalUnlockCondition> m_GoalUnlockCondition;
    engine::Ref<DisplayNeedCompletion> m_DisplayNeedCompletionZone;
    bool m_IsCurrentGoal = false;
    bool m_IsInUITrigger = false;
    bool m_IsSpeedBonusActivated = false;
    float m_SpeedBonusRemTime = 0.0f;

    // Widget state, kept up to date; onUIChanged follows each change.
    GaugeState m_Gauge;
    WorldUpgradeState m_UpgradeUI;
    BonusButtonState m_SpeedBonusUI;

    engine::Event<> onUpgrade;
    engine::Event<> onPickCurrency;
    engine::Event<> onUIChanged;
    // The widgets drawing that state, children of the machine.
    engine::Ref<GenerateCurrencyUI> m_GenerateCurrencyUI;
    engine::Ref<WorldUpgradeUI> m_WorldUpgradeUI;
    engine::Ref<WorldBonusUI> m_SpeedBonusButton;

    // The progression in use (EXTRACTOR_CAPACITY_AND_TIME picks the second one).
    LevelUpgradeData* GetUpgradeData() const;

    // ICollectCurrency.
    std::string GetName() override;
    bool HasCurrency() override { return m_Count > 0; }
    Currency* PickCurrency() override;

    // ITriggerHandler (the zone index is ignored).
    bool IsActive(int32_t) override;
    void OnEnter(int32_t) override;
    void OnStopInside(int32_t) override {}
    void OnExit(int32_t) override;
    bool IsSafeZone(int32_t) override { return false; }

    bool IsGenerating() const { return m_IsGenerating; }
    bool IsFull() const { return m_IsFull; }
    // A mission step points at the machine (true) or no longer does; the need gauge follows.
    void SetCurrentGoal(bool _IsCurrentGoal);
    void Upgrade();

    void OnUpgradeButton();
    void OnSpeedBonusButton();
    void OnRewardGranted() { Upgrade(); }
    void OnRVFailed() {}
    void OnActivateSpeedBonus();

    void OnRevived(bool _Revive, bool _Immediate);
    void OnNeedCurrencyValidated();
    void OnUnlockCondition();
    void OnPermaBonusActivated(const PermaBonusData* _Data);
    void OnPackBought(const std::string& _PackName, bool _IsMachineCapacity);
    void OnRVAvailable(bool _Available);

    void RefreshUpgrade();
    void RefreshBonus();
    void SetGenerating(bool _Generate, bool _Immediate);
    bool CheckGoalCondition();
    // Adds what the time since the last session produced; saved at once.
    void ApplyOfflineEarnings();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    void SaveCount();
    // The progress gauge of the unlock need, under the busy-buffer zones.
    void CreateNeedGauge();
    void RefreshCounter();
    void RefreshGaugeColor();
    void EndSpeedBonus();
    void SubscribeStack();

    bool m_ReportedBadInterval = false;
    engine::Subscription m_RevivedListener;
    engine::Subscription m_NeedListener;
    UpgradeWatch m_UpgradeWatch;
    engine::Subscription m_PermaBonusListener;
    engine::Subscription m_PackListener;
    engine::Subscription m_UIListener;
    engine::Subscription m_UpgradeButtonListener;
    engine::Subscription m_BonusButtonListener;
    void CreateWidgets();
    void ApplyWidgets();
    void ApplyGaugeFill();
};
