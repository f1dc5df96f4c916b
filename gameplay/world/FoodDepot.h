#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/FieldVisitor.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Template.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "framework/Singleton/SingletonMB.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/INeedCurrency.h"
#include "gameplay/player/ITriggerHandler.h"
#include "gameplay/player/LevelUpgradeData.h"
#include "gameplay/world/MachineUpgrade.h"

class WorldUpgradeUI;
class HUBCurrencyUI;
class Currency;
class TextEffect;

// The depot beside the HUB into which the astronaut pours food. Each accepted food type is
// worth a number of food points; a HUB worker eats m_FoodQuantityTakenPerWorker points
// before each trip. The stock (in points) is saved in the level file; the capacity grows
// with its upgrade progression; fill models show the stock in steps.
class FoodDepot : public SingletonMB<FoodDepot>, public INeedCurrency, public ITriggerHandler {
public:
    struct FoodTypeAccepted {
        engine::Ref<CurrencyData> m_CurrencyData;
        int32_t m_Value = 1;
        void Fields(engine::FieldVisitor& _Visitor) {
            _Visitor.Field("m_CurrencyData", m_CurrencyData);
            _Visitor.Field("m_Value", m_Value);
        }
    };

    static constexpr const char* c_UpgradeRVName = "FoodDepotUpgrade";

    // Designer-set.
    std::vector<FoodTypeAccepted> m_CurrencyTypeAccepted;
    int32_t m_FoodQuantityTakenPerWorker = 10;
    std::vector<engine::Ref<engine::GameObject>> m_FillStep;
    engine::Ref<LevelUpgradeData> m_UpgradeData;
    engine::TemplateRef<TextEffect> m_UpgradeTextEffect;
    engine::TemplateRef<WorldUpgradeUI> m_UpgradeUIPrefab;
    engine::Vector3 m_UpgradeUILocalPos;
    engine::Vector2 m_UpgradeUIOffsets;
    // The stock widget: "stock/capacity" in food points.
    engine::Ref<HUBCurrencyUI> m_UI;
    std::vector<std::string> m_UpgradeText;

    // Run time.
    int32_t m_MaxFoodAmount = 0;
    int32_t m_FoodStocked = 0;
    int32_t m_FoodPerStep = 0;
    int32_t m_CurrentStep = 0;
    bool m_IsRVAvailable = false;
    // What the widgets show: the stock text ("stock/capacity") and the upgrade button.
    std::string m_StockText;
    WorldUpgradeState m_UpgradeUI;
    // The upgrade button drawing it, a child of the element.
    engine::Ref<WorldUpgradeUI> m_UpgradeButton;

    // One delivery of food.
    engine::Event<> onFoodAdded;
    // The widget state above changed.
    engine::Event<> onUIChanged;
    engine::Event<> onUpgrade;

    int32_t FoodQuantityStocked() const { return m_FoodStocked; }
    bool CanFeedHimself() const { return m_FoodStocked >= m_FoodQuantityTakenPerWorker; }
    // One worker meal (callers check CanFeedHimself first; the stock never goes below 0).
    void TakeFood();
    const FoodTypeAccepted* GetFoodType(const CurrencyData* _Data) const;

    // INeedCurrency.
    bool CanGiveCurrency() override { return m_FoodStocked < m_MaxFoodAmount; }
    bool CanGiveCurrency(const CurrencyData* _Data) override;
    bool CanGiveCurrency(const CurrencyData* _Data, int32_t _Amount) override;
    int32_t GetCurrencyNeededAmount(const CurrencyData* _Data) override;
    int32_t GiveCurrency(Currency* _Item, int32_t _Amount) override;

    // ITriggerHandler (the zone index is ignored).
    bool IsActive(int32_t) override { return GetGameObject()->ActiveInHierarchy(); }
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
    void SetFillStep(int32_t _Step);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    void OnCurrencyMoved(Currency* _Item);
    void RefreshStock();
    void SaveStock();

    bool m_IsInUITrigger = false;
    UpgradeWatch m_UpgradeWatch;
    engine::Subscription m_UIListener;
    engine::Subscription m_UpgradeButtonListener;
    void CreateUpgradeButton();
    void ApplyUpgradeButton();
};
