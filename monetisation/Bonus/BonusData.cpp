#include "monetisation/Bonus/BonusData.h"

#include "engine/TypeRegistration.h"

OUTPOST_REGISTER_DATA_ASSET(BonusData)
OUTPOST_REGISTER_DATA_ASSET(RVBonusData)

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
