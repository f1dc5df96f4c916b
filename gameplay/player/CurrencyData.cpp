/*
 * Works out how much one chest of a resource pays and lists the asset's fields for the visitor.
 * GetChestReward takes the base from GetChestBase, which picks a remote or a local amount by
 * m_SaveKey, and scales it with the save store's multiplier. Both factors are clamped before they
 * are multiplied, so the result stays between 0 and 10,000,000 and fits an int32_t.
 */
#include "gameplay/player/CurrencyData.h"

#include <string>

#include "engine/Debug.h"
#include "engine/Mathf.h"
#include "engine/TypeRegistration.h"
#include "framework/Save/SaveManager.h"
#include "framework/Tunables/DVR.h"
#include "gameplay/player/Currency.h"

OUTPOST_REGISTER_DATA_ASSET(CurrencyData)

int32_t CurrencyData::GetChestBase() const {
    int32_t base = m_ChestReward;
    // Follows the chosen branch so that the warning can name the setting the bad amount came from.
    const char* source = "m_ChestReward";
    if (m_SaveKey == "Diamond") {
        base = DVR::RV_CHESTDIAMOND_REWARD_AMOUNT();
        source = "RV_CHESTDIAMOND_REWARD_AMOUNT";
    } else if (m_SaveKey == "Wood") {
        base = DVR::RV_CHESTWOOD_REWARD_AMOUNT();
        source = "RV_CHESTWOOD_REWARD_AMOUNT";
    } else if (m_SaveKey == "Gold") {
        base = DVR::RV_CHESTGOLD_REWARD_AMOUNT();
        source = "RV_CHESTGOLD_REWARD_AMOUNT";
    }
    // A base of -5 becomes 0 and one of 150000 becomes 100000; the warning shows both values.
    if (base < 0 || base > c_MaxChestBase) {
        int32_t clamped = engine::Mathf::Clamp(base, 0, c_MaxChestBase);
        engine::Debug::LogWarning("[CurrencyData] Chest amount " + std::to_string(base) + " of " + m_SaveKey +
                                  " (" + source + ") is out of range, using " + std::to_string(clamped));
        base = clamped;
    }
    return base;
}

int32_t CurrencyData::GetChestReward() const {
    float multiplier = 1.0f;
    if (SaveManager* save = SaveManager::Instance()) {
        multiplier = save->GetChestMultiplier();
    } else {
        // The chest still pays its base amount, as the multiplier keeps its 1.
        engine::Debug::LogError("[CurrencyData] No SaveManager: chest of " + m_SaveKey + " without its multiplier");
    }
    // Written as a negated range so that NaN, which fails both comparisons, is caught too. It then
    // becomes 0, as a negative value does, while 250 becomes 100.
    if (!(multiplier >= 0.0f && multiplier <= c_MaxChestMultiplier)) {
        float clamped = multiplier > c_MaxChestMultiplier ? c_MaxChestMultiplier : 0.0f;
        engine::Debug::LogWarning("[CurrencyData] Chest multiplier " + std::to_string(multiplier) +
                                  " is out of range, using " + std::to_string(clamped));
        multiplier = clamped;
    }
    // A base of 3 with a multiplier of 1.5 gives 4.5, which rounds to the even 4.
    return engine::Mathf::RoundToInt(multiplier * static_cast<float>(GetChestBase()));
}

void CurrencyData::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_SaveKey", m_SaveKey);
    _Visitor.Field("m_Icon", m_Icon);
    _Visitor.Field("m_Prefab", m_Prefab);
    _Visitor.Field("m_IsSoftCurrency", m_IsSoftCurrency);
    _Visitor.Field("m_IsHardCurrency", m_IsHardCurrency);
    _Visitor.Field("m_IsInBag", m_IsInBag);
    _Visitor.Field("m_IsLosable", m_IsLosable);
    _Visitor.Field("m_CanBeSold", m_CanBeSold);
    _Visitor.Field("m_SellingPrice", m_SellingPrice);
    _Visitor.Field("m_HasChest", m_HasChest);
    _Visitor.Field("m_ChestReward", m_ChestReward);
    _Visitor.Field("m_WorkerSuitColor", m_WorkerSuitColor);
    _Visitor.Field("m_WorkerTopColor", m_WorkerTopColor);
    _Visitor.Field("m_WorkerEmissiveColor", m_WorkerEmissiveColor);
    _Visitor.Field("m_MinToolLevel", m_MinToolLevel);
    _Visitor.Field("m_FishingPrefab", m_FishingPrefab);
}
