#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "framework/Singleton/SingletonMB.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/ICollectCurrency.h"
#include "gameplay/player/ITriggerHandler.h"
#include "gameplay/player/LevelUpgradeData.h"
#include "gameplay/world/MachineUpgrade.h"

class WorldUpgradeUI;
class WorldHUBCurrencyUI;
class HUBCountUI;
class Currency;
class TextEffect;

// The planet's central store. HUB workers deliver into it; the idle astronaut in its collect
// zone empties it one unit at a time, taking the stored resource types in turn. Each type's
// amount is saved in the level file; the capacity grows with its upgrade progression.
class HUB : public SingletonMB<HUB>, public ICollectCurrency, public ITriggerHandler {
public:
    struct CurrencyInfo {
        engine::Ref<CurrencyData> m_Data;
        int32_t m_Amount = 0;
    };

    static constexpr const char* c_SaveKey = "HubCurrencyHolded";
    static constexpr const char* c_UpgradeRVName = "HUBUpgrade";

    // Designer-set.
    engine::Ref<LevelUpgradeData> m_UpgradeData;
    std::vector<engine::Ref<engine::Transform>> m_WorkerTargets;
    engine::TemplateRef<TextEffect> m_UpgradeTextEffect;
    // Placement of the upgrade button and of the resource lines, indexed by the number of
    // rows of lines (0 .. rows the level's resources can fill).
    engine::TemplateRef<WorldUpgradeUI> m_UpgradeUIPrefab;
    std::vector<engine::Vector3> m_UpgradeUILocalPos;
    std::vector<engine::Vector2> m_UpgradeUIOffsets;
    std::vector<engine::Vector3> m_CurrencyUILocalPos;
    std::vector<engine::Vector2> m_CurrencyUIOffsets;
    // Backgrounds of the count widget: one type or none stored, two or more.
    engine::Ref<engine::Sprite> m_HubEmptyBackGround;
    engine::Ref<engine::Sprite> m_HubNotEmptyBackGround;
    // The resource lines (a child, placed by rows) and the "total/capacity" count.
    engine::Ref<WorldHUBCurrencyUI> m_CurrencyUI;
    engine::Ref<HUBCountUI> m_UI;
    // Resource lines per row (at least 1): taken from the lines widget when there is one.
    int32_t m_CurrencyPerLine = 3;
    std::vector<std::string> m_UpgradeLocaKeys;

    // Run time.
    int32_t m_StorageCapacity = 0;
    int32_t m_TotalCurrencyAmountHolded = 0;
    std::vector<CurrencyInfo> m_CurrenciesHolded;
    int32_t m_CurrCurrencyReturned = 0;
    std::vector<bool> m_WorkerTargetLocks;
    bool m_IsRVAvailable = false;

    // What the widgets show: the count ("total/capacity"), the background (true: two or
    // more types stored), the placement row and its anchors, the upgrade button.
    std::string m_CountText;
    bool m_IsNotEmptyBackground = false;
    int32_t m_UIRows = 0;
    engine::Vector3 m_CurrencyUIPos;
    engine::Vector2 m_CurrencyUIOffset;
    engine::Vector3 m_UpgradeUIPos;
    engine::Vector2 m_UpgradeUIOffset;
    WorldUpgradeState m_UpgradeUI;
    // The upgrade button drawing it, a child of the element.
    engine::Ref<WorldUpgradeUI> m_UpgradeButton;

    // One unit taken by the astronaut.
    engine::Event<> onCurrencyCollected;
    // The widget state above changed.
    engine::Event<> onUIChanged;
    // One upgrade done.
    engine::Event<> onUpgrade;

    // A worker's delivery of `_Amount` units carried by `_Item` (which the HUB takes). Only
    // what fits in the room left is stored; answers the units stored, the worker keeps the
    // rest. The amount is saved at once, so units still flying in are never lost.
    int32_t GiveCurrency(Currency* _Item, int32_t _Amount);
    bool CanGiveCurrency() const { return m_TotalCurrencyAmountHolded < m_StorageCapacity; }
    bool CanGiveCurrency(int32_t _Amount) const { return m_TotalCurrencyAmountHolded + _Amount <= m_StorageCapacity; }
    int32_t GetStorageSpaceLeft() const { return m_StorageCapacity - m_TotalCurrencyAmountHolded; }
    int32_t GetCurrencyAmount(const CurrencyData* _Data) const;

    // Reserves the first free worker spot: its index and world position, or -1 and zero.
    int32_t LockWorkerTarget(engine::Vector3& _Position);
    void FreeWorkerTarget(int32_t _Index);

    // ICollectCurrency.
    std::string GetName() override;
    bool HasCurrency() override { return m_TotalCurrencyAmountHolded > 0; }
    Currency* PickCurrency() override;

    // ITriggerHandler (the zone index is ignored).
    bool IsActive(int32_t) override;
    void OnEnter(int32_t) override;
    void OnStopInside(int32_t) override {}
    void OnExit(int32_t) override;
    bool IsSafeZone(int32_t) override { return false; }

    void OnUpgradeButton();
    void Upgrade();
    void OnRewardGranted() { Upgrade(); }
    void OnRVFailed() {}
    void OnRVAvailable(bool _Available);
    void RefreshUpgrade();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    void LoadCurrency();
    void SaveCurrency(const CurrencyData* _Data, int32_t _Amount);
    CurrencyInfo& RegisterCurrency(CurrencyData* _Data, int32_t _Amount);
    CurrencyInfo* GetCurrencyInfo(const CurrencyData* _Data);
    void SetUIPos();
    void RefreshCount();
    // The lines widget's line for a type: its amount, or gone at 0.
    void RefreshLine(const CurrencyData* _Data, int32_t _Amount);
    void SetBackground(bool _NotEmpty);
    void OnCurrencyMoved(Currency* _Item);
    void ValidatePlacement();

    bool m_IsInUITrigger = false;
    UpgradeWatch m_UpgradeWatch;
    engine::Subscription m_UIListener;
    engine::Subscription m_UpgradeButtonListener;
    void CreateUpgradeButton();
    void ApplyUpgradeButton();
};
