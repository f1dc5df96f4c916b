/*
 * Works out, for one machine object, which row of the step table it stands on, what the next row
 * costs and which values it gives now. The asset holds no progress itself: the level and the
 * unlock flag are read through SaveManager on each call. Paying and advancing are separate, so a
 * caller checks CanUpgrade, then calls SpendCurrencyNeeds, and calls Upgrade only when that
 * answers true.
 */
#include "gameplay/player/LevelUpgradeData.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Mathf.h"
#include "engine/TypeRegistration.h"
#include "framework/Save/SaveManager.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/CurrencyWallet.h"

OUTPOST_REGISTER_DATA_ASSET(LevelUpgradeData)

bool LevelUpgradeData::CurrencyNeed::HasEnough() const { return CurrencyWallet::HasCurrency(m_Data.Get(), m_Amount); }

void LevelUpgradeData::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_UnlockedAtStart", m_UnlockedAtStart);
    _Visitor.Field("m_SaveKey", m_SaveKey);
    _Visitor.Field("m_Steps", m_Steps);
}

// The pointer leads into m_Steps and holds only while the table is unchanged. The empty test comes
// first, since an empty table has no index to clamp to.
const LevelUpgradeData::Step* LevelUpgradeData::StepAt(int32_t _Level) const {
    if (m_Steps.empty()) {
        engine::Debug::LogError("[LevelUpgradeData] " + m_SaveKey + " has no step");
        return nullptr;
    }
    if (_Level < 0 || _Level > LastIndex()) {
        engine::Debug::LogError("[LevelUpgradeData] " + m_SaveKey + " has no step " + std::to_string(_Level) +
                                ", using the nearest one");
        // With three steps, level 5 reads step 2 and level -1 reads step 0.
        _Level = engine::Mathf::Clamp(_Level, 0, LastIndex());
    }
    return &m_Steps[static_cast<size_t>(_Level)];
}

int32_t LevelUpgradeData::GetLevel(const engine::GameObject* _Object) const {
    SaveManager* save = SaveManager::Instance();
    return save ? save->GetObjectState(m_SaveKey, _Object, false) : 0;
}

// With three steps LastIndex is 2, so level 2 is the last; with an empty table it is -1, so level
// 0 already counts as the last.
bool LevelUpgradeData::IsMax(const engine::GameObject* _Object) const { return GetLevel(_Object) >= LastIndex(); }

bool LevelUpgradeData::CanUpgrade(const engine::GameObject* _Object) const {
    if (IsMax(_Object)) return false;
    const Step* step = StepAt(GetLevel(_Object) + 1);
    return step && step->HasEnough();
}

LevelUpgradeData::CurrencyNeed LevelUpgradeData::GetNextNeed(const engine::GameObject* _Object) const {
    // A progression at its last step has nothing next to pay: no need, and no fault to tell.
    if (IsMax(_Object)) return CurrencyNeed{};
    const Step* step = StepAt(GetLevel(_Object) + 1);
    return step ? step->m_Need : CurrencyNeed{};
}

bool LevelUpgradeData::SpendCurrencyNeeds(const engine::GameObject* _Object) const {
    CurrencyNeed need = GetNextNeed(_Object);
    // Must run before Upgrade: the price is looked up at level + 1, so after the raise it would be
    // the following step's.
    return CurrencyWallet::Pay(need.m_Data.Get(), need.m_Amount, "MachineUpgrade", m_SaveKey);
}

void LevelUpgradeData::Upgrade(const engine::GameObject* _Object) const {
    if (SaveManager* save = SaveManager::Instance()) {
        save->SetObjectState(m_SaveKey, _Object, save->GetObjectState(m_SaveKey, _Object, false) + 1, false);
    }
}

float LevelUpgradeData::GetValue(LevelUpgrade _Kind, const engine::GameObject* _Object) const {
    if (const Step* step = StepAt(GetLevel(_Object))) {
        for (const Value& value : step->m_Values) {
            if (value.m_Upgrade == _Kind) return value.m_Value;
        }
    }
    engine::Debug::LogError("Can't find any value for the upgrade of type " +
                            std::string(OutpostEnumNames(_Kind).NameOf(static_cast<int64_t>(_Kind))));
    return 0.0f;
}

bool LevelUpgradeData::IsUnlocked(const engine::GameObject* _Object) const {
    if (m_UnlockedAtStart) return true;
    SaveManager* save = SaveManager::Instance();
    // The suffix keeps the flag apart from the level, which is saved under the plain key.
    return save && save->GetObjectState(m_SaveKey + c_UnlockedSuffix, _Object, false) == 1;
}

void LevelUpgradeData::Unlock(const engine::GameObject* _Object) const {
    if (SaveManager* save = SaveManager::Instance()) save->SetObjectState(m_SaveKey + c_UnlockedSuffix, _Object, 1, false);
}
