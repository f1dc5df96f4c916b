#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Behaviour.h"
#include "engine/FieldVisitor.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

class CurrencyData;

// A stockpile: a counted quantity of one resource up to a capacity, saved per object in
// the level file (family: the resource's save key, parent's name included), shown as a
// pile of pieces that pop in as the quantity passes each step's count. A machine's input
// (the receiving variant) or output (the picking variant).
class HoldCurrencies : public engine::Behaviour {
public:
    // One visual piece of the pile.
    struct Step {
        engine::Ref<engine::Transform> m_CurrencyTransform;
        int32_t m_Count = 0;  // shown while the quantity is at least this
        bool m_CurrencyInstantiated = false;
        engine::RoutineHandle m_ApparitionCoroutine;
        engine::Ref<engine::GameObject> m_CurrencyGO;

        bool IsCurrencyInstantiated() const { return m_CurrencyInstantiated; }
        void SetCurrencyInstantiated(bool _Value) { m_CurrencyInstantiated = _Value; }
        void SetCurrencyGO(engine::GameObject* _Go) { m_CurrencyGO = _Go; }
        engine::GameObject* GetCurrencyGO() const { return m_CurrencyGO.Get(); }
        void SetCoroutine(engine::RoutineHandle _Handle) { m_ApparitionCoroutine = std::move(_Handle); }
        const engine::RoutineHandle& GetCoroutine() const { return m_ApparitionCoroutine; }

        void Fields(engine::FieldVisitor& _Visitor) {
            _Visitor.Field("m_CurrencyTransform", m_CurrencyTransform);
            _Visitor.Field("m_Count", m_Count);
        }
    };

    // Designer-set.
    engine::Ref<CurrencyData> m_CurrencyHolded;
    engine::TemplateRef<engine::GameObject> m_CurrencyPrefab;
    int32_t m_MaxCapacity = 10;
    std::vector<Step> m_Steps;
    float m_Duration = 0.3f;
    engine::AnimationCurve m_AnimationCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    engine::Vector3 m_UILocalPos;
    engine::Vector2 m_UIOffsets;
    bool m_Enabled = true;

    // Run time: the quantity as last saved or loaded.
    int32_t m_Quantity = 0;

    void Fields(engine::FieldVisitor& _Visitor) override;
    // Loads the quantity and shows its pieces.
    void Start() override;

    virtual void SetMaxCapacity(int32_t _Capacity) { m_MaxCapacity = _Capacity; }
    int32_t GetMaxCapacity() const { return m_MaxCapacity; }
    virtual void SetEnabled(bool _Enabled) { m_Enabled = _Enabled; }
    bool IsEnabled() const { return m_Enabled; }
    // Refreshes the widget.
    virtual void SetCurrencyCount();
    // Shows the pieces whose count is reached and removes the others, then SetCurrencyCount.
    virtual void UpdateVisualCount();
    // Saved quantity + _Amount is saved and kept; with _UpdateUI the pile follows.
    virtual void AddCurrency(int32_t _Amount, bool _UpdateUI);
    virtual void TookCurrency(int32_t _Amount, bool _UpdateUI);

    // The saved quantity (from the save store).
    int32_t GetQuantity();
    bool IsFull() const { return m_Quantity >= m_MaxCapacity; }
    // Pieces shown now.
    int32_t GetShownPieceCount() const;

protected:
    void SaveQuantity(int32_t _Quantity);
    // Creates the widget template under the stockpile at local zero; null when none.
    engine::GameObject* CreateWidget(const engine::Template* _Prefab);

private:
    engine::Routine ApparitionRoutine(size_t _StepIndex);
};
