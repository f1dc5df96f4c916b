#include "monetisation/Bonus/PermaBonusData.h"

#include "engine/TypeRegistration.h"

OUTPOST_REGISTER_DATA_ASSET(PermaBonusData)

void PermaBonusData::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_BonusKey", m_BonusKey);
    _Visitor.Field("m_PlayerChoosenText", m_PlayerChoosenText);
}
