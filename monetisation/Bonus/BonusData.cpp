/*
 * Holds the rules behind the bonus assets: when a kind may appear, how long a timed one lasts and
 * how many free trials are left. Cooldown state sits on the asset; SetWaiting starts it and a
 * caller must then run WaitingLoop each frame until it ends. CanAppear overrides add conditions to
 * m_IsAvailable, such as a maxed upgrade or a shop that is not ready. The trial functions compare
 * remote limits with counters in the save, and read as 0 when their source is absent.
 */
#include "monetisation/Bonus/BonusData.h"

#include "engine/Time.h"
#include "engine/TypeRegistration.h"
#include "framework/Data/RemoteConfigData.h"
#include "framework/Save/SaveManager.h"
#include "framework/Tunables/DVR.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/UpgradeData.h"
#include "gameplay/world/DeskManager.h"
#include "monetisation/Bonus/Bonus.h"
#include "monetisation/Shop/IAPData.h"
#include "monetisation/Shop/IAPManager.h"

OUTPOST_REGISTER_DATA_ASSET(BonusData)
OUTPOST_REGISTER_DATA_ASSET(RvBonusPopupData)
OUTPOST_REGISTER_DATA_ASSET(RVBonusData)
OUTPOST_REGISTER_DATA_ASSET(RVBonusData_BagTimed)
OUTPOST_REGISTER_DATA_ASSET(RVBonusData_BagUpgrade)
OUTPOST_REGISTER_DATA_ASSET(RVBonusData_Chest)
OUTPOST_REGISTER_DATA_ASSET(RVBonusData_GoldenTool)
OUTPOST_REGISTER_DATA_ASSET(RVBonusData_HoverboardTimed)
OUTPOST_REGISTER_DATA_ASSET(RVBonusData_ProductionTimed)
OUTPOST_REGISTER_DATA_ASSET(RVBonusData_SpaceCapsule)
OUTPOST_REGISTER_DATA_ASSET(RVBonusData_SuitTimed)
OUTPOST_REGISTER_DATA_ASSET(IAPBonusData)
OUTPOST_REGISTER_DATA_ASSET(IAPBonusData_BagUpgrade)
OUTPOST_REGISTER_DATA_ASSET(IAPBonusData_PlayerUpgrade)

void BonusData::WaitingLoop() {
    // Each call takes off one frame, so call it once per frame and only while the asset is
    // waiting, as BonusManager::Update does. After SetWaiting(2), frames of 0.5 s free the asset
    // on the fourth call.
    m_RemainingTime -= engine::Time::DeltaTime();
    if (m_RemainingTime <= 0.0f) SetAvailable();
}

bool BonusData::IsSubscriptionOwned() {
    IAPManager* shop = IAPManager::Instance();
    // Without a shop the answer is false, so the kinds that hide from subscribers are not held
    // back by this test.
    return shop && shop->IsSubscribed();
}

void BonusData::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_BonusKey", m_BonusKey);
    _Visitor.Field("m_Desc", m_Desc);
    _Visitor.Field("m_Icon", m_Icon);
    _Visitor.Field("m_Template", m_Template);
    _Visitor.Field("m_DestroySameBonus", m_DestroySameBonus);
    _Visitor.Field("m_HasTimeout", m_HasTimeout);
    _Visitor.Field("m_Timeout", m_Timeout);
    _Visitor.Field("m_TitleFontSize", m_TitleFontSize);
    _Visitor.Field("m_YOffset", m_YOffset);
    _Visitor.Field("m_BonusTitleLocaKey", m_BonusTitleLocaKey);
    _Visitor.Field("m_BonusDescLocaKey", m_BonusDescLocaKey);
}

void RvBonusPopupData::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("icon", icon);
    _Visitor.Field("titleText", titleText);
    _Visitor.Field("descriptionText", descriptionText);
    _Visitor.Field("topGradient", topGradient);
    _Visitor.Field("midGradient", midGradient);
    _Visitor.Field("botGradient", botGradient);
}

float RVBonusData::GetDuration() const {
    // The multiplier is looked up on each call by the exact key and is not stored.
    // TimedBonus::UpdateTime asks for the duration every frame, so a tunable that changes during a
    // run also moves the end of that run. A 60 s bonus with a multiplier of 1.5 lasts 90 s.
    double multiplier = 1.0;
    if (m_BonusKey == "HoverboardTimed")
        multiplier = DVR::RV_HOVERBOARD_DURATION_MULTIPLIER();
    else if (m_BonusKey == "BagTimed")
        multiplier = DVR::RV_BAGTIMED_MULTIPLIER();
    else if (m_BonusKey == "SuitTimed")
        multiplier = DVR::RV_SUITTIMED_DURATION_MULTIPLIER();
    else if (m_BonusKey == "GrindTimed")
        multiplier = DVR::RV_GRINDTIMED_DURATION_MULTIPLIER();
    return m_TimedDuration * static_cast<float>(multiplier);
}

void RVBonusData::Fields(engine::FieldVisitor& _Visitor) {
    BonusData::Fields(_Visitor);
    _Visitor.Field("m_RVName", m_RVName);
    _Visitor.Field("m_IsTimed", m_IsTimed);
    _Visitor.Field("m_TimedIconLocalPos", m_TimedIconLocalPos);
    _Visitor.Field("m_TimedIconSize", m_TimedIconSize);
    _Visitor.Field("m_TimedDuration", m_TimedDuration);
    _Visitor.Field("m_HasDescValue", m_HasDescValue);
    _Visitor.Field("m_DescValue", m_DescValue);
    _Visitor.Field("PopupData", PopupData);
}

// --- Free trials ----------------------------------------------------------------------------

namespace FreeTrial {

int32_t Limit(FreeTrialKind _Kind) {
    const Data::RemoteConfigData* remote = Data::RemoteConfigData::Instance();
    // A limit of 0 switches trials off altogether: HasFreeTrial needs Used below it, and
    // CanUseFreeTrial needs it above 0.
    if (!remote) return 0;
    switch (_Kind) {
        case FreeTrialKind::Bag: return remote->FreeTrialBagUses();
        case FreeTrialKind::Hoverboard: return remote->FreeTrialHoverboardUses();
        case FreeTrialKind::GoldSuit: return remote->FreeTrialGoldSuitUses();
    }
    // Reached only by a value outside the enum, which then counts as having no trials.
    return 0;
}

int32_t Used(FreeTrialKind _Kind) {
    SaveManager* save = SaveManager::Instance();
    // With no save nothing counts as used, and the limit alone decides.
    if (!save) return 0;
    switch (_Kind) {
        case FreeTrialKind::Bag: return save->FreeBagsUsed();
        case FreeTrialKind::Hoverboard: return save->FreeHoverboardsUsed();
        case FreeTrialKind::GoldSuit: return save->FreeGoldSuitsUsed();
    }
    return 0;
}

// Adds one use without looking at the limit, so the caller asks HasFreeTrial first. With a limit
// of 2, the trial is offered at 0 and 1 uses; at 2 the test 2 < 2 fails.
void Use(FreeTrialKind _Kind) {
    SaveManager* save = SaveManager::Instance();
    if (!save) return;
    switch (_Kind) {
        case FreeTrialKind::Bag: save->SetFreeBagsUsed(save->FreeBagsUsed() + 1); break;
        case FreeTrialKind::Hoverboard: save->SetFreeHoverboardsUsed(save->FreeHoverboardsUsed() + 1); break;
        case FreeTrialKind::GoldSuit: save->SetFreeGoldSuitsUsed(save->FreeGoldSuitsUsed() + 1); break;
    }
}

}  // namespace FreeTrial

// --- Kinds ----------------------------------------------------------------------------------

void RVBonusData_BagUpgrade::Fields(engine::FieldVisitor& _Visitor) {
    RVBonusData::Fields(_Visitor);
    _Visitor.Field("m_BonusLevelCount", m_BonusLevelCount);
}

void RVBonusData_Chest::Fields(engine::FieldVisitor& _Visitor) {
    RVBonusData::Fields(_Visitor);
    _Visitor.Field("m_CurrencyData", m_CurrencyData);
}

bool RVBonusData_GoldenTool::CanAppear() const {
    if (!m_IsAvailable) return false;
    const DeskManager* desk = DeskManager::Instance();
    // Only a desk that reports the upgrade as maxed blocks the bonus; with no desk, availability
    // alone decides.
    return !(desk && desk->IsUpgradeMaxed("Grinding"));
}

void RVBonusData_HoverboardTimed::Fields(engine::FieldVisitor& _Visitor) {
    RVBonusData::Fields(_Visitor);
    _Visitor.Field("m_Speed", m_Speed);
}

void RVBonusData_ProductionTimed::Fields(engine::FieldVisitor& _Visitor) {
    RVBonusData::Fields(_Visitor);
    _Visitor.Field("m_ProductionSpeedFactor", m_ProductionSpeedFactor);
}

// Changes the shared asset, so each pickup that uses it sees the new resource and icon. A null
// resource clears the reference but keeps the icon set before.
void RVBonusData_SpaceCapsule::SetCurrencyData(CurrencyData* _Data) {
    m_currencyData = _Data;
    if (_Data) m_Icon = _Data->m_Icon;
}

void RVBonusData_SpaceCapsule::Fields(engine::FieldVisitor& _Visitor) {
    RVBonusData::Fields(_Visitor);
    _Visitor.Field("m_currencyData", m_currencyData);
    _Visitor.Field("m_Amount", m_Amount);
}

void RVBonusData_SuitTimed::Fields(engine::FieldVisitor& _Visitor) {
    RVBonusData::Fields(_Visitor);
    _Visitor.Field("m_SpeedFactor", m_SpeedFactor);
}

bool IAPBonusData::CanAppear() const {
    IAPManager* shop = IAPManager::Instance();
    IAPData_Bonus* pack = m_IAPData.Get();
    // The null test on the shop must stay ahead of the IsInitialized call. An asset with no pack
    // assigned never appears, which also lets the next line use the pack without a test.
    if (!shop || !shop->IsInitialized() || !m_IsAvailable || !pack) return false;
    // Both parts must hold to block: a once-only pack already taken is refused, while a repeatable
    // pack appears again whatever IsIAPTaken says.
    return !(pack->m_CanOnlyBeBoughtOnce && pack->IsIAPTaken());
}

void IAPBonusData::Fields(engine::FieldVisitor& _Visitor) {
    BonusData::Fields(_Visitor);
    _Visitor.Field("m_IAPData", m_IAPData);
    _Visitor.Field("m_UseIcon", m_UseIcon);
    _Visitor.Field("m_DescIcon", m_DescIcon);
    _Visitor.Field("m_SpriteAtlas", m_SpriteAtlas);
}

void IAPBonusData_BagUpgrade::Fields(engine::FieldVisitor& _Visitor) {
    IAPBonusData::Fields(_Visitor);
    _Visitor.Field("m_BonusLevelCount", m_BonusLevelCount);
}

bool IAPBonusData_PlayerUpgrade::CanAppear() const {
    const UpgradeData* upgrade = m_UpgradeData.Get();
    // Narrows the base rule and does not replace it, so the shop and pack conditions still apply.
    // With no upgrade assigned, only those conditions count.
    return IAPBonusData::CanAppear() && !(upgrade && upgrade->IsMax());
}

void IAPBonusData_PlayerUpgrade::Fields(engine::FieldVisitor& _Visitor) {
    // The base visit has to stay, or the pack, texts and timeout of this kind would no longer
    // reach the visitor.
    IAPBonusData::Fields(_Visitor);
    _Visitor.Field("m_UpgradeData", m_UpgradeData);
}
