#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/DataAsset.h"
#include "engine/EnumNames.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"

namespace engine {
class GameObject;
}
class CurrencyData;

// The kinds of value a machine's progression step gives.
enum class LevelUpgrade : int32_t {
    MACHINE_FREQUENCY = 0,
    MACHINE_SPOTS = 1,
    HUB_WORKER_CAPACITY = 2,
    HUB_FOOD_DEPOT_CAPACITY = 3,
    HUB_CAPACITY = 4,
};
OUTPOST_ENUM_NAMES(LevelUpgrade, MACHINE_FREQUENCY, MACHINE_SPOTS, HUB_WORKER_CAPACITY, HUB_FOOD_DEPOT_CAPACITY,
                   HUB_CAPACITY)

// The progression of one machine of the planet (extractor, converter, HUB, food depot, HUB
// worker house): a table of steps, each with the price of reaching it and its values. The
// level and the unlock flag are saved per machine object (without its parent) in the level
// file, so they start again on every planet.
class LevelUpgradeData : public engine::DataAsset {
public:
    struct Value {
        LevelUpgrade m_Upgrade = LevelUpgrade::MACHINE_FREQUENCY;
        float m_Value = 0.0f;
        void Fields(engine::FieldVisitor& _Visitor) {
            _Visitor.Field("m_Upgrade", m_Upgrade);
            _Visitor.Field("m_Value", m_Value);
        }
    };
    struct CurrencyNeed {
        engine::Ref<CurrencyData> m_Data;
        int32_t m_Amount = 0;
        // The astronaut carries the amount.
        bool HasEnough() const;
        void Fields(engine::FieldVisitor& _Visitor) {
            _Visitor.Field("m_Data", m_Data);
            _Visitor.Field("m_Amount", m_Amount);
        }
    };
    struct Step {
        std::vector<Value> m_Values;
        CurrencyNeed m_Need;  // the price of reaching this step
        bool HasEnough() const { return m_Need.HasEnough(); }
        void Fields(engine::FieldVisitor& _Visitor) {
            _Visitor.Field("m_Values", m_Values);
            _Visitor.Field("m_Need", m_Need);
        }
    };

    static constexpr const char* c_UnlockedSuffix = "_Unlocked";

    bool m_UnlockedAtStart = false;
    std::string m_SaveKey;
    std::vector<Step> m_Steps;

    void Fields(engine::FieldVisitor& _Visitor) override;

    int32_t GetLevel(const engine::GameObject* _Object) const;
    bool IsMax(const engine::GameObject* _Object) const;
    bool CanUpgrade(const engine::GameObject* _Object) const;
    // The need of step level + 1 (the last step's, with an error line, past the table).
    CurrencyNeed GetNextNeed(const engine::GameObject* _Object) const;
    // Sends the resource analytics and takes the next need; false (nothing taken) when the
    // astronaut does not carry it.
    bool SpendCurrencyNeeds(const engine::GameObject* _Object) const;
    void Upgrade(const engine::GameObject* _Object) const;
    // The first value of that kind at the object's level; 0 with an error line when none.
    float GetValue(LevelUpgrade _Kind, const engine::GameObject* _Object) const;
    bool IsUnlocked(const engine::GameObject* _Object) const;
    void Unlock(const engine::GameObject* _Object) const;

private:
    int32_t LastIndex() const { return static_cast<int32_t>(m_Steps.size()) - 1; }
    // The step of a level, clamped to the table; null when there is none.
    const Step* StepAt(int32_t _Level) const;
};
