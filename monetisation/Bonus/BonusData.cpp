#include "monetisation/Bonus/BonusData.h"

#include "engine/TypeRegistration.h"
#include "gameplay/player/CurrencyData.h"

OUTPOST_REGISTER_DATA_ASSET(BonusData)
OUTPOST_REGISTER_DATA_ASSET(RVBonusData)
OUTPOST_REGISTER_DATA_ASSET(RVBonusData_Chest)
OUTPOST_REGISTER_DATA_ASSET(RVBonusData_SpaceCapsule)
OUTPOST_REGISTER_DATA_ASSET(RVBonusData_HoverboardTimed)
OUTPOST_REGISTER_DATA_ASSET(RVBonusData_BagUpgrade)
OUTPOST_REGISTER_DATA_ASSET(IAPBonusData)
OUTPOST_REGISTER_DATA_ASSET(IAPBonusData_BagUpgrade)

void BonusData::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_BonusKey", m_BonusKey);
    _Visitor.Field("m_Desc", m_Desc);
    _Visitor.Field("m_Icon", m_Icon);
}

void RVBonusData::Fields(engine::FieldVisitor& _Visitor) {
    BonusData::Fields(_Visitor);
    _Visitor.Field("m_RVName", m_RVName);
    _Visitor.Field("m_IsTimed", m_IsTimed);
    _Visitor.Field("m_TimedIconLocalPos", m_TimedIconLocalPos);
    _Visitor.Field("m_TimedIconSize", m_TimedIconSize);
    _Visitor.Field("m_TimedDuration", m_TimedDuration);
}

void RVBonusData_Chest::Fields(engine::FieldVisitor& _Visitor) {
    RVBonusData::Fields(_Visitor);
    _Visitor.Field("m_CurrencyData", m_CurrencyData);
}

void RVBonusData_SpaceCapsule::Fields(engine::FieldVisitor& _Visitor) {
    RVBonusData::Fields(_Visitor);
    _Visitor.Field("m_currencyData", m_currencyData);
    _Visitor.Field("m_Amount", m_Amount);
}

void RVBonusData_HoverboardTimed::Fields(engine::FieldVisitor& _Visitor) {
    RVBonusData::Fields(_Visitor);
    _Visitor.Field("m_Speed", m_Speed);
}

void RVBonusData_BagUpgrade::Fields(engine::FieldVisitor& _Visitor) {
    RVBonusData::Fields(_Visitor);
    _Visitor.Field("m_BonusLevelCount", m_BonusLevelCount);
}

void IAPBonusData_BagUpgrade::Fields(engine::FieldVisitor& _Visitor) {
    BonusData::Fields(_Visitor);
    _Visitor.Field("m_BonusLevelCount", m_BonusLevelCount);
}
