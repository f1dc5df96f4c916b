#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/DataAsset.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"

class CurrencyData;

// An account-wide progression of the astronaut ("Speed", "Life", "Stacking", "Grinding",
// "FireRate"), bought at the desk: a table of levels, each with a value and a price,
// optionally continued for ever beyond the table, plus bonus levels granted by rewards. It
// only computes and saves (the purchased level under m_SaveKey, the bonus levels under
// m_SaveKey + "BonusLevel", in the player file); callers decide when to pay and apply.
class UpgradeData : public engine::DataAsset {
public:
    // What MaxBonusAddable answers for an infinite progression: no bound, never an amount.
    static constexpr int32_t c_UnboundedBonus = -1;

    struct Step {
        int32_t m_Amount = 0;  // price of buying this level
        float m_Value = 0.0f;  // value at this level
        void Fields(engine::FieldVisitor& _Visitor) {
            _Visitor.Field("m_Amount", m_Amount);
            _Visitor.Field("m_Value", m_Value);
        }
    };

    int32_t m_Order = 0;
    std::string m_SaveKey;
    engine::Ref<CurrencyData> m_CurrencyData;
    std::string m_LabelLocaKey;
    engine::Ref<engine::Sprite> m_Icon;
    std::vector<Step> m_Steps;
    std::string m_ValueFormat = "%";
    int32_t m_ValueFormatDigitCount = 0;
    bool m_IsInfinite = false;
    int32_t m_InfiniteValueOffset = 0;
    float m_InfinitePriceFactor = 1.0f;
    int32_t m_InfiniteMaxLevelPrice = 0;

    void Fields(engine::FieldVisitor& _Visitor) override;

    // The purchased level; clamped to the table unless infinite.
    int32_t GetLevel() const;
    int32_t GetLevelWithBonus() const;
    float GetValue() const { return GetValue(GetLevelWithBonus()); }
    float GetValue(int32_t _Level) const;
    bool IsMax() const;
    // Not at the maximum and the astronaut carries the next price.
    bool CanUpgrade() const;
    // The paying resource and the price of the purchased level + 1 (bonus levels aside).
    void GetNextNeeds(CurrencyData*& _CurrencyData, int32_t& _Amount) const;
    int32_t GetNextPrice() const;
    // Sends the resource analytics and takes the next price; false (nothing taken) when the
    // astronaut does not carry it.
    bool SpendCurrencyNeeds() const;
    // Saves the raw saved level + 1 (no clamp, no payment).
    void Upgrade() const;
    bool CanAddBonusLevel(int32_t _Count) const;
    // Levels still addable as bonus (0 or more), or c_UnboundedBonus (-1) when infinite.
    int32_t MaxBonusAddable() const;
    // Saves bonus levels + `_Count` when CanAddBonusLevel(_Count); a count below 1 adds nothing.
    void AddBonusLevel(int32_t _Count) const;
    std::string GetValueFormated(int32_t _Level) const;
    std::string GetCurrentValueFormated() const { return GetValueFormated(GetLevelWithBonus()); }
    std::string GetNextValueFormated() const { return GetValueFormated(GetLevelWithBonus() + 1); }

private:
    int32_t LastIndex() const { return static_cast<int32_t>(m_Steps.size()) - 1; }
    int32_t SavedLevel() const;
    int32_t SavedBonusLevel() const;
};
