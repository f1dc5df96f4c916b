#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/ITrigger.h"
#include "gameplay/player/LevelUpgradeData.h"
#include "gameplay/world/MachineUpgrade.h"
#include "gameplay/world/Revivable_Repairable.h"

class AffectationUI;
class GrindableManager;
class HUB_Worker;
class PlayerStack;
class TextEffect;
class WorldBuildingInfoBuble;
class WorldUpgradeUI;

// The house of one HUB worker. It can be paid only once its worker has been rescued; before
// that its zone shows an info bubble. Repaired, its zone opens a panel of the resources
// whose nodes have been found reachable, from which the player assigns the worker, and an
// upgrade button that raises the worker's bag capacity level by level. The assignment and
// the upgrade level are saved per house.
class Revivable_HUBWorkerHouse : public Revivable_Repairable, public ITrigger {
public:
    using OnWorkerAffectation = engine::Event<>;
    static constexpr const char* c_AffectationSaveKey = "HUBWorkerHouse_Affectation";
    static constexpr const char* c_UpgradeRVName = "HUBWorkerHouseUpgrade";

    // Designer-set.
    engine::Ref<HUB_Worker> m_Worker;
    engine::TemplateRef<AffectationUI> m_AffectationUIPrefab;
    engine::TemplateRef<WorldBuildingInfoBuble> m_InfoUIPrefab;
    std::string m_InfoUIText;
    engine::Ref<engine::Transform> m_SpawnPoint;
    engine::TemplateRef<WorldUpgradeUI> m_UpgradeUIPrefab;
    engine::Ref<LevelUpgradeData> m_UpgradeData;
    engine::TemplateRef<TextEffect> m_UpgradeTextEffect;
    std::vector<engine::Ref<CurrencyData>> m_WorkerCurrencies;
    engine::Vector3 m_AffectationUILocalPos{0.0f, 3.0f, 0.0f};
    engine::Vector3 m_UpgradeUILocalPos{2.0f, 1.5f, 0.0f};
    engine::Vector3 m_InfoUILocalPos{0.0f, 3.0f, 0.0f};
    engine::Vector2 m_AffectationUIOffsets;
    engine::Vector2 m_UpgradeUIOffsets;
    engine::Vector2 m_InfoUIOffsets;
    std::vector<std::string> m_UpgradeLocaKeys;

    // Run time.
    engine::Ref<PlayerStack> m_PlayerStack;
    engine::Ref<AffectationUI> m_AffectationUI;
    engine::Ref<GrindableManager> m_GrindableManager;
    engine::Ref<WorldBuildingInfoBuble> m_InfoUI;
    int32_t m_DefaultLayer = 0;
    int32_t m_NeedCurrencyLayer = 0;
    int32_t m_TriggerLayer = 0;
    std::vector<engine::Ref<CurrencyData>> m_AffectationCurrencies;
    int32_t m_CurrencyIndex = -1;
    // What the upgrade button shows (the world widget reads it on onUIChanged).
    WorldUpgradeState m_UpgradeUI;
    // The upgrade button drawing it, a child of the house.
    engine::Ref<WorldUpgradeUI> m_UpgradeButton;
    bool m_IsPanelShown = false;
    bool m_IsInfoShown = false;

    OnWorkerAffectation onWorkerAffectation;
    engine::Event<> onUIChanged;
    engine::Event<> onUpgrade;

    engine::Vector3 GetWorkerTarget() const;
    bool WorkerHasAffectation() const;
    // A position in the offered list.
    void AffectationChosen(int32_t _Index);
    void Refresh();
    void RefreshUpgrade(bool _IsRVAvailable);
    void OnWorkerRevived(bool _Revive, bool _Immediate);
    void OnCurrencyChanged() { RefreshUpgrade(m_IsRVAvailable); }
    void OnUpgradeButton();
    void Upgrade();
    void OnUpgradeRewardGranted() { Upgrade(); }
    void OnUpgradeRVFailed() {}
    void OnUpgradeRVAvailable(bool _Available);
    void PlayUpgradeEffect();
    int32_t GetUpgradeLevel() const;

    std::string TimeReduceRvKey() const override { return "HubWorkerHouseTimeReduce"; }
    void RefreshState() override;
    void Validate() override;

    // ITrigger, reached through the house's zone.
    bool IsActive() override;
    void OnEnter() override;
    void OnStopInside() override {}
    void OnExit() override;
    bool IsSafeZone() override { return false; }
    // The repairable's zone (countdown widget), then the house's own.
    void OnEnter(int32_t _Index) override;
    void OnExit(int32_t _Index) override;
    bool IsActive(int32_t _Index) override { return Revivable_Repairable::IsActive(_Index); }
    bool IsSafeZone(int32_t) override { return false; }
    void OnStopInside(int32_t) override {}

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    void SetLayer(int32_t _Layer);
    void SetNeedEnabled(bool _Enabled);
    void SaveAffectation();
    // The texts an upgrade floats over the house.
    UpgradeTexts FloatingTexts() const;

    engine::Subscription m_UIListener;
    engine::Subscription m_UpgradeButtonListener;
    engine::Subscription m_StackListener;
    engine::Subscription m_WorkerRevivedListener;
    UpgradeWatch m_UpgradeWatch;
};
