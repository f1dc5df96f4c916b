#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Event.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "gameplay/player/HoldCurrencies.h"
#include "gameplay/player/HoldCurrencies_Pickable.h"
#include "gameplay/player/LevelUpgradeData.h"
#include "gameplay/world/GenerateCurrency.h"
#include "gameplay/world/MachineUpgrade.h"
#include "gameplay/world/Revivable_Repairable.h"

class BonusData;
class PermaBonusData;
class TextEffect;
class WorldBonusUI;
class WorldUpgradeUI;

// A machine repaired through its need spot that turns what its input stockpiles hold into
// one unit of a product, in timed cycles, into its output stockpile. The cycle time and the
// stockpiles' capacity follow a per-object progression and the permanent bonuses; a
// rewarded-video speed bonus shortens the cycle for a while and fills the inputs. Nothing
// is produced while the game is closed: a cycle cut short starts again from zero.
class Converter : public Revivable_Repairable {
public:
    static constexpr const char* c_TimeReduceRvKey = "ConverterTimeReduce";
    static constexpr const char* c_SpeedBonusRVName = "ConverterSpeedBonus";
    static constexpr const char* c_UpgradeRVName = "UpgradeConverter";

    // One input: its stockpile and the units of it one product takes.
    struct Need {
        engine::Ref<HoldCurrencies> m_HoldCurrencies;
        int32_t m_Count = 1;

        void Fields(engine::FieldVisitor& _Visitor) {
            _Visitor.Field("m_HoldCurrencies", m_HoldCurrencies);
            _Visitor.Field("m_Count", m_Count);
        }
    };

    // Designer-set.
    std::vector<Need> m_Needs;
    engine::Ref<HoldCurrencies_Pickable> m_TargetZone;
    engine::Ref<engine::Transform> m_CurrencyContainer;
    float m_ContainerRotSpeed = 90.0f;
    float m_GenDuration = 5.0f;
    engine::Ref<engine::Transform> m_AnimationStartingPoint;
    engine::Ref<engine::Transform> m_AnimationEndingPoint;
    engine::AnimationCurve m_AnimationCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    engine::Vector3 m_AnimationRotation;
    engine::Vector3 m_AnimationScale = engine::Vector3::One();
    float m_AnimationScaleDownPercent = 0.8f;
    engine::TemplateRef<TextEffect> m_UpgradeTextEffect;
    engine::TemplateRef<WorldUpgradeUI> m_WorldUpgradeUIPrefab;
    engine::Vector3 m_WorldUpgradeUILocalPos;
    engine::Vector2 m_WorldUpgradeUIOffsets;
    engine::TemplateRef<WorldBonusUI> m_SpeedBonusUIPrefab;
    engine::Vector3 m_SpeedBonusUILocalPos;
    engine::Vector2 m_SpeedBonusUIOffsets;
    engine::Ref<LevelUpgradeData> m_UpgradeData;
    std::vector<std::string> m_UpgradeLocaKeys;
    std::string m_SpeedBonusLocaKey;
    std::string m_SpeedBonusDurationLocaKey;
    float m_SpeedBonusDuration = 60.0f;
    float m_SpeedBonusFactor = 2.0f;

    // Run time.
    float m_PermaBonusSpeedMultiplierFactor = 1.0f;
    int32_t m_PermaBonusCapacityOffset = 0;
    int32_t m_MachineCapacityOffset = 0;
    bool m_IsUnlocked = false;
    bool m_IsGenerating = false;
    float m_Time = 0.0f;
    float m_RGenDuration = 0.0f;
    engine::RoutineHandle m_GenerationCoroutine;
    bool m_IsSpeedBonusActivated = false;
    float m_SpeedBonusRemTime = 0.0f;
    engine::Ref<engine::GameObject> m_DisplayItem;

    // Widget state, kept up to date; onUIChanged follows each change.
    WorldUpgradeState m_UpgradeUI;
    GenerateCurrency::BonusButtonState m_SpeedBonusUI;
    engine::Event<> onUIChanged;
    // The two world buttons drawing that state, children of the machine.
    engine::Ref<WorldUpgradeUI> m_WorldUpgradeUI;
    engine::Ref<WorldBonusUI> m_SpeedBonusButton;

    std::string TimeReduceRvKey() const override { return c_TimeReduceRvKey; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

    void RefreshState() override;
    void Validate() override;
    void OnEnter(int32_t _Index) override;
    void OnExit(int32_t _Index) override;

    void RefreshUpgrade();
    void RefreshBonus();
    void OnUpgradeButton();
    void OnSpeedBonusButton();
    void Upgrade();
    void OnRewardGranted() { Upgrade(); }
    void OnRVFailed() override {}
    void OnActivateSpeedBonus();
    void OnPermaBonusActivated(const PermaBonusData* _Data);
    void OnPackBought(const std::string& _PackName, bool _IsMachineCapacity);
    void OnRVAvailableChanged(bool _Available);

    bool IsGenerating() const { return m_IsGenerating; }
    bool IsUnlocked() const { return m_IsUnlocked; }
    // The cycle time without the speed bonus.
    float UnboostedDuration() const { return m_GenDuration * m_PermaBonusSpeedMultiplierFactor; }

private:
    void SetDurationInForce();
    void EndSpeedBonus();
    bool CanStartCycle();
    void EndCycle();
    void ShowButtons(bool _Show);
    void CreateButtons();
    void ApplyButtons();
    engine::Routine GenerationCoroutine();

    bool m_ReportedBadDuration = false;
    UpgradeWatch m_UpgradeWatch;
    engine::Subscription m_PermaBonusListener;
    engine::Subscription m_PackListener;
    engine::Subscription m_UIListener;
    engine::Subscription m_UpgradeButtonListener;
    engine::Subscription m_BonusButtonListener;
};
