/*
 * Implements the cards offered by the permanent-bonus choice: BonusManager keeps those whose
 * CanAppear is true and calls Apply on the picked ones. Multiplier and offset cards share their
 * arithmetic in two base classes and differ here only in the save value that Read and Write reach.
 * The chest card updates its save value directly. Astronaut cards store no value themselves: they
 * ask their UpgradeData whether levels fit and let DeskManager add them.
 */
#include "monetisation/Bonus/PermaBonusData.h"

#include "engine/TypeRegistration.h"
#include "framework/Save/SaveManager.h"
#include "framework/Tunables/DVR.h"
#include "gameplay/player/UpgradeData.h"
#include "gameplay/world/DeskManager.h"
#include "monetisation/Bonus/BonusData.h"

// Only concrete cards are listed; the base, multiplier and offset classes have pure virtual
// methods and cannot be instantiated.
OUTPOST_REGISTER_DATA_ASSET(PermaBonusData_AsteroidFrequency)
OUTPOST_REGISTER_DATA_ASSET(PermaBonusData_ChestValue)
OUTPOST_REGISTER_DATA_ASSET(PermaBonusData_ConverterCapacity)
OUTPOST_REGISTER_DATA_ASSET(PermaBonusData_ConverterFrequency)
OUTPOST_REGISTER_DATA_ASSET(PermaBonusData_EnemyLife)
OUTPOST_REGISTER_DATA_ASSET(PermaBonusData_EnemyRespawnTime)
OUTPOST_REGISTER_DATA_ASSET(PermaBonusData_EnemyReward)
OUTPOST_REGISTER_DATA_ASSET(PermaBonusData_ExtractorCapacity)
OUTPOST_REGISTER_DATA_ASSET(PermaBonusData_ExtractorFrequency)
OUTPOST_REGISTER_DATA_ASSET(PermaBonusData_ResourceRespawnTime)
OUTPOST_REGISTER_DATA_ASSET(PermaBonusData_UpgradeCostMultiplier)
OUTPOST_REGISTER_DATA_ASSET(PermaBonusData_UpgradeCharacter)
OUTPOST_REGISTER_DATA_ASSET(PermaBonusData_UpgradeBag)
OUTPOST_REGISTER_DATA_ASSET(PermaBonusData_UpgradeFirerate)
OUTPOST_REGISTER_DATA_ASSET(PermaBonusData_UpgradeLife)
OUTPOST_REGISTER_DATA_ASSET(PermaBonusData_UpgradeSpeed)
OUTPOST_REGISTER_DATA_ASSET(PermaBonusData_UpgradeTools)

void PermaBonusData::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_BonusKey", m_BonusKey);
    _Visitor.Field("m_Title", m_Title);
    _Visitor.Field("m_Desc", m_Desc);
    _Visitor.Field("m_Icon", m_Icon);
    _Visitor.Field("m_PlayerChoosenText", m_PlayerChoosenText);
}

void PermaBonusData_Multiplier::Fields(engine::FieldVisitor& _Visitor) {
    PermaBonusData::Fields(_Visitor);
    // The step is added, not multiplied: from 1.0 with the default -0.1, the first pick writes 0.9
    // and the second 0.8. The card is offered while the saved value is above m_MinPercent.
    _Visitor.Field("m_PercentOffset", m_PercentOffset);
    _Visitor.Field("m_MinPercent", m_MinPercent);
}

void PermaBonusData_Offset::Fields(engine::FieldVisitor& _Visitor) {
    PermaBonusData::Fields(_Visitor);
    // With the defaults, a saved 4 is below 5, so the card appears and its pick writes 5; 5 is no
    // longer below 5 and the card stops appearing.
    _Visitor.Field("m_Offset", m_Offset);
    _Visitor.Field("m_MaxOffset", m_MaxOffset);
}

// Without a save store the defaults answer and nothing is written.
#define OUTPOST_PERMA_SAVED(Name, Type, Default, Getter, Setter)                              \
    Type PermaBonusData_##Name::Read() const {                                               \
        SaveManager* save = SaveManager::Instance();                                         \
        return save ? save->Getter() : Default;                                              \
    }                                                                                        \
    void PermaBonusData_##Name::Write(Type _Value) const {                                   \
        if (SaveManager* save = SaveManager::Instance()) save->Setter(_Value);               \
    }

// Each line defines the Read and Write that the header macro declares for the same name, so a new
// saved card needs a line in both places, and a registration above. The type must match its base:
// float for multipliers, int32_t for offsets. ConverterFrequency is stored under the converter
// speed accessors. With the default limits, a card can still appear without a save store (1.0 >
// 0.5, 0 < 5), but picking it changes nothing.
OUTPOST_PERMA_SAVED(AsteroidFrequency, float, 1.0f, GetAsteroidFrequencyMultiplier, SetAsteroidFrequencyMultiplier)
OUTPOST_PERMA_SAVED(ConverterFrequency, float, 1.0f, GetConverterSpeedMultiplier, SetConverterSpeedMultiplier)
OUTPOST_PERMA_SAVED(EnemyLife, float, 1.0f, GetEnemyLifeMultiplier, SetEnemyLifeMultiplier)
OUTPOST_PERMA_SAVED(EnemyRespawnTime, float, 1.0f, GetEnemyRespawnTimeMultiplier, SetEnemyRespawnTimeMultiplier)
OUTPOST_PERMA_SAVED(ExtractorFrequency, float, 1.0f, GetExtractorFrequencyMultiplier, SetExtractorFrequencyMultiplier)
OUTPOST_PERMA_SAVED(ResourceRespawnTime, float, 1.0f, GetResourceRespawnTimeMultiplier,
                    SetResourceRespawnTimeMultiplier)
OUTPOST_PERMA_SAVED(UpgradeCostMultiplier, float, 1.0f, GetUpgradeCostMultiplier, SetUpgradeCostMultiplier)
OUTPOST_PERMA_SAVED(ConverterCapacity, int32_t, 0, GetConverterCapacityOffset, SetConverterCapacityOffset)
OUTPOST_PERMA_SAVED(EnemyReward, int32_t, 0, GetEnemyRewardOffset, SetEnemyRewardOffset)
OUTPOST_PERMA_SAVED(ExtractorCapacity, int32_t, 0, GetExtractorCapacityOffset, SetExtractorCapacityOffset)

#undef OUTPOST_PERMA_SAVED

void PermaBonusData_ChestValue::Apply() {
    // Picks add up rather than compound: with the default 0.1, a saved 1.0 becomes 1.1, then 1.2,
    // not 1.21.
    if (SaveManager* save = SaveManager::Instance()) save->SetChestMultiplier(save->GetChestMultiplier() + m_PercentOffset);
}

void PermaBonusData_ChestValue::Fields(engine::FieldVisitor& _Visitor) {
    // This card derives from PermaBonusData directly, not from the multiplier class, so it visits
    // its own m_PercentOffset and has no limit field.
    PermaBonusData::Fields(_Visitor);
    _Visitor.Field("m_PercentOffset", m_PercentOffset);
}

bool PermaBonusData_UpgradeCharacter::CanAppear() const {
    const UpgradeData* upgrade = m_UpgradeData.Get();
    // A card without an upgrade never appears. The test uses the same level count that Apply later
    // adds, so a card worth 2 levels is tested for 2, not for 1.
    return upgrade && upgrade->CanAddBonusLevel(m_BonusLevelCount);
}

void PermaBonusData_UpgradeCharacter::Apply() {
    // Without a desk the pick adds no levels.
    if (DeskManager* desk = DeskManager::Instance()) desk->UpgradeBonus(m_UpgradeData.Get(), m_BonusLevelCount, false);
}

void PermaBonusData_UpgradeCharacter::Fields(engine::FieldVisitor& _Visitor) {
    PermaBonusData::Fields(_Visitor);
    _Visitor.Field("m_UpgradeData", m_UpgradeData);
    _Visitor.Field("m_BonusLevelCount", m_BonusLevelCount);
}

bool PermaBonusData_UpgradeBag::CanAppear() const {
    // The bag card is held back from subscribers, even when the upgrade still has room for the
    // levels.
    return PermaBonusData_UpgradeCharacter::CanAppear() && !BonusData::IsSubscriptionOwned();
}

bool PermaBonusData_UpgradeFirerate::CanAppear() const {
    // The fire rate card also disappears while this remote switch is on; the level test of the
    // base still applies when it is off.
    return PermaBonusData_UpgradeCharacter::CanAppear() && !DVR::NO_METAL_NO_ENNEMIS();
}
