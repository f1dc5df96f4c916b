#pragma once

#include <cstdint>
#include <string>

#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "gameplay/missions/GoalStep.h"

class Currency;
class CurrencyZone_Pickable;
class DeskView;
class FoodDepot;
class GenerateCurrency;
class HUB;
class PlayerStack;

// The gathering steps. Those that fill the bag watch its free space: when it cannot take
// what is still missing, the text asks to sell first and the HUD's sell hint shows.

// Carry an amount of one resource. The text shows the count and the target ("%v" twice),
// or the target only with m_DisplayGoalOnly, then the resource's icon ("%i").
class GoalStep_CollectCurrency : public GoalStep_Collect {
public:
    // Designer-set.
    engine::Ref<CurrencyData> m_CurrencyData;
    engine::Ref<engine::Transform> m_TargetTr;
    int32_t m_Amount = 0;
    bool m_DisplayGoalOnly = false;
    std::string m_SellLocaKey;

    CurrencyData* GetCurrencyData() const override { return m_CurrencyData.Get(); }
    int32_t GetAmount() const override { return m_Amount; }

    void Awake() override;
    void Begin() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

protected:
    engine::Transform* GetTargetTransform() const override { return m_TargetTr.Get(); }

private:
    int32_t Count() const;
    bool HasEnoughBagSpace() const;
    void DisplayText(int32_t _Value);
    void OnCurrencyChanged();
    void End();

    engine::Subscription m_StackChanged;
};

// Take the first unit out of an extractor. Always played, whatever the extractor holds.
class GoalStep_CollectFromExtractor : public GoalStep {
public:
    // Designer-set.
    engine::Ref<GenerateCurrency> m_Extractor;
    std::string m_SellLocaKey;

    void Awake() override;
    void Begin() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

protected:
    engine::Transform* GetTargetTransform() const override;

private:
    void RefreshText();
    void End();

    engine::Subscription m_Picked;
    engine::Subscription m_StackChanged;
};

// Take the first unit out of the planet's HUB. Always played; no fog hole.
class GoalStep_CollectFromHUB : public GoalStep {
public:
    // Designer-set.
    std::string m_SellLocaKey;

    void Awake() override;
    void Begin() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

protected:
    engine::Transform* GetTargetTransform() const override;

private:
    void RefreshText();
    void End();

    engine::Ref<HUB> m_HUB;
    engine::Subscription m_Collected;
    engine::Subscription m_StackChanged;
};

// Pick up one particular item lying in the level ("%v" = 0 then 1, "%i" its resource).
class GoalStep_CollectUniqueCurrency : public GoalStep {
public:
    // Designer-set.
    engine::Ref<Currency> m_TargetCurrency;

    void Begin() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

protected:
    engine::Transform* GetTargetTransform() const override;

private:
    void OnCollected(Currency* _Item);
    void End();

    engine::Subscription m_Collected;
};

// Deliver an amount of food into the food depot ("%v" = the amount). The deliveries count
// from the step's start; a depot already holding the amount completes it at once.
class GoalStep_DropFoodAtFoodDepot : public GoalStep {
public:
    // Designer-set.
    int32_t m_Amount = 0;

    // Run time: deliveries since the step began.
    int32_t m_AmountDropped = 0;

    void Begin() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

protected:
    engine::Transform* GetTargetTransform() const override;

private:
    void OnFoodAdded();
    void WriteText();
    void End();

    engine::Ref<FoodDepot> m_FoodDepot;
    engine::Subscription m_FoodAdded;
};

// Hold an amount of money, earned by selling ("%v" = money held, "%v" = the goal, "%i" the
// money's icon). While it runs the HUD's sell hint and the desk's sell arrow show. No arrow
// in the world, fog hole or pan.
class GoalStep_SellResources : public GoalStep {
public:
    // Designer-set.
    engine::Ref<CurrencyData> m_MoneyData;
    int32_t m_MoneyGoal = 0;

    void Awake() override;
    void Begin() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    int32_t Money() const;
    void WriteText(int32_t _Money);
    void OnCurrencyChanged();
    void End();

    engine::Ref<DeskView> m_DeskView;
    engine::Subscription m_StackChanged;
};

// Pick up an amount of items from a worker house's output grid ("%v" = picked so far, "%v"
// = the amount, "%i" the resource). Always played: the picks count from the step's start
// (in memory only: after a relaunch they count again) and the step ends at exactly the amount.
class GoalStep_CollectFromWorkerHouse : public GoalStep_Collect {
public:
    // Designer-set.
    engine::Ref<CurrencyData> m_CurrencyData;
    engine::Ref<CurrencyZone_Pickable> m_WorkerHouse;
    std::string m_SellLocaKey;
    int32_t m_Amount = 0;

    // Run time: items picked since the step began.
    int32_t m_AmountPicked = 0;

    // The designer's resource, else the grid's own.
    CurrencyData* GetCurrencyData() const override;
    int32_t GetAmount() const override { return m_Amount; }

    void Awake() override;
    void Begin() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

protected:
    engine::Transform* GetTargetTransform() const override;

private:
    bool HasEnoughBagSpace() const;
    void RefreshText();
    void OnPickCurrency();
    void End();

    engine::Subscription m_Picked;
    engine::Subscription m_StackChanged;
};
