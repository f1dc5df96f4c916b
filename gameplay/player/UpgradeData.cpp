/*
 * Works out the level, value and price of one player upgrade from its step table and from the
 * levels SaveManager keeps under m_SaveKey. The bought level and the bonus level are saved apart:
 * their sum decides whether the upgrade is at its maximum, while the price follows the bought
 * level alone. Past the table, an infinite upgrade goes on by formula and a finite one stays at
 * its last step. The asset itself holds no progress, so a purchase is SpendCurrencyNeeds followed
 * by Upgrade, both const.
 */
#include "gameplay/player/UpgradeData.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Debug.h"
#include "engine/Mathf.h"
#include "engine/TypeRegistration.h"
#include "framework/Save/SaveManager.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/CurrencyWallet.h"

OUTPOST_REGISTER_DATA_ASSET(UpgradeData)

void UpgradeData::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_Order", m_Order);
    _Visitor.Field("m_SaveKey", m_SaveKey);
    _Visitor.Field("m_CurrencyData", m_CurrencyData);
    _Visitor.Field("m_LabelLocaKey", m_LabelLocaKey);
    _Visitor.Field("m_Icon", m_Icon);
    _Visitor.Field("m_Steps", m_Steps);
    _Visitor.Field("m_ValueFormat", m_ValueFormat);
    _Visitor.Field("m_ValueFormatDigitCount", m_ValueFormatDigitCount);
    _Visitor.Field("m_IsInfinite", m_IsInfinite);
    _Visitor.Field("m_InfiniteValueOffset", m_InfiniteValueOffset);
    _Visitor.Field("m_InfinitePriceFactor", m_InfinitePriceFactor);
    _Visitor.Field("m_InfiniteMaxLevelPrice", m_InfiniteMaxLevelPrice);
}

int32_t UpgradeData::SavedLevel() const {
    SaveManager* save = SaveManager::Instance();
    return save ? save->GetUpgradeLevel(m_SaveKey) : 0;
}

int32_t UpgradeData::SavedBonusLevel() const {
    SaveManager* save = SaveManager::Instance();
    return save ? save->GetUpgradeBonusLevel(m_SaveKey) : 0;
}

int32_t UpgradeData::GetLevel() const {
    int32_t level = SavedLevel();
    // A saved level beyond a finite table is cut to its last index: 7 becomes 4 when the last
    // index is 4. A last index below 0 counts as 0, which keeps the range valid.
    if (!m_IsInfinite) level = engine::Mathf::Clamp(level, 0, LastIndex() < 0 ? 0 : LastIndex());
    return level;
}

// The bonus is added after the clamp, so this sum is not itself limited to the table.
int32_t UpgradeData::GetLevelWithBonus() const { return GetLevel() + SavedBonusLevel(); }

float UpgradeData::GetValue(int32_t _Level) const {
    if (m_Steps.empty()) {
        engine::Debug::LogError("[UpgradeData] " + m_SaveKey + " has no level");
        return 0.0f;
    }
    if (_Level < 0) _Level = 0;
    if (_Level <= LastIndex()) return m_Steps[static_cast<size_t>(_Level)].m_Value;
    const float last = m_Steps.back().m_Value;
    // With last index 4, last value 10 and offset 2, level 7 gives 10 + 2 × 3 = 16.
    if (m_IsInfinite) return last + static_cast<float>(m_InfiniteValueOffset) * static_cast<float>(_Level - LastIndex());
    engine::Debug::LogError("Get out of range value, check the case...");
    return last;
}

bool UpgradeData::IsMax() const {
    if (m_IsInfinite) return false;
    return GetLevelWithBonus() >= LastIndex();
}

bool UpgradeData::CanUpgrade() const {
    // For a finite table this test also keeps GetNextPrice within the steps.
    if (IsMax()) return false;
    return CurrencyWallet::HasCurrency(m_CurrencyData.Get(), GetNextPrice());
}

int32_t UpgradeData::GetNextPrice() const {
    if (m_Steps.empty()) {
        engine::Debug::LogError("[UpgradeData] " + m_SaveKey + " has no level");
        return 0;
    }
    // Bonus levels are left out, so a granted bonus does not raise the price.
    const int32_t next = GetLevel() + 1;
    int32_t base = 0;
    if (next <= LastIndex()) {
        base = m_Steps[static_cast<size_t>(next)].m_Amount;
    } else if (m_IsInfinite) {
        // Growth stops once next reaches m_InfiniteMaxLevelPrice. Below that, last index 4 and
        // next 6 give e = 2; with factor 1.5 and a last amount of 5000, grown is 11.25, rounded up
        // to 12, so the base is 12000.
        const int32_t e = engine::Mathf::Clamp(next, 0, m_InfiniteMaxLevelPrice) - LastIndex();
        const float grown = std::pow(m_InfinitePriceFactor, static_cast<float>(e)) *
                            static_cast<float>(m_Steps.back().m_Amount) / 1000.0f;
        base = engine::Mathf::RoundToInt(std::ceil(grown) * 1000.0f);
    } else {
        engine::Debug::LogError("Get out of range need, check the case...");
        base = m_Steps.back().m_Amount;
    }
    float multiplier = 1.0f;
    // The multiplier comes after the rounding to thousands: 12000 × 0.8 gives 9600.
    if (SaveManager* save = SaveManager::Instance()) multiplier = save->GetUpgradeCostMultiplier();
    return engine::Mathf::RoundToInt(static_cast<float>(base) * multiplier);
}

void UpgradeData::GetNextNeeds(CurrencyData*& _CurrencyData, int32_t& _Amount) const {
    _CurrencyData = m_CurrencyData.Get();
    _Amount = GetNextPrice();
}

bool UpgradeData::SpendCurrencyNeeds() const {
    // The price is read from the saved level at this moment, so pay before calling Upgrade;
    // afterwards it would be the price of the following level.
    return CurrencyWallet::Pay(m_CurrencyData.Get(), GetNextPrice(), "PlayerUpgrade", m_SaveKey);
}

void UpgradeData::Upgrade() const {
    if (SaveManager* save = SaveManager::Instance()) {
        // Neither the maximum nor the payment is checked here; that is left to the caller.
        save->SetUpgradeLevel(m_SaveKey, save->GetUpgradeLevel(m_SaveKey) + 1);
    } else {
        engine::Debug::LogError("[UpgradeData] No SaveManager: " + m_SaveKey + " not upgraded");
    }
}

bool UpgradeData::CanAddBonusLevel(int32_t _Count) const {
    if (_Count < 0) return false;
    if (m_IsInfinite) return true;
    return GetLevelWithBonus() + _Count <= LastIndex();
}

int32_t UpgradeData::MaxBonusAddable() const {
    if (m_IsInfinite) return c_UnboundedBonus;
    // Never below 0 for a finite table, so that no answer of it reads as "unbounded".
    return std::max(0, LastIndex() - GetLevelWithBonus());
}

void UpgradeData::AddBonusLevel(int32_t _Count) const {
    // A bonus is added whole or not at all: with last index 4 and a current sum of 3, a count of 2
    // changes nothing.
    if (_Count < 1 || !CanAddBonusLevel(_Count)) return;
    if (SaveManager* save = SaveManager::Instance()) {
        save->SetUpgradeBonusLevel(m_SaveKey, save->GetUpgradeBonusLevel(m_SaveKey) + _Count);
    }
}

std::string UpgradeData::GetValueFormated(int32_t _Level) const {
    const float value = GetValue(_Level);
    std::string text;
    if (m_ValueFormatDigitCount > 0) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.*f", m_ValueFormatDigitCount, static_cast<double>(value));
        text = buffer;
    } else {
        // A digit count of 0 or less shows the value as a rounded whole number.
        text = std::to_string(engine::Mathf::RoundToInt(value));
    }
    std::string result;
    for (char c : m_ValueFormat) {
        // Each '%' is replaced by the number and other characters are copied: "x%" with 2.5 and
        // one digit gives "x2.5".
        if (c == '%') {
            result += text;
        } else {
            result += c;
        }
    }
    return result;
}
