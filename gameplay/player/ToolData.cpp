/*
 * Matches a resource against the list that a tool definition harvests, by identity of the asset.
 */
#include "gameplay/player/ToolData.h"

#include "engine/TypeRegistration.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/Tool.h"

OUTPOST_REGISTER_DATA_ASSET(ToolData)

bool ToolData::IsUsable(const CurrencyData* _CurrencyData) const {
    // Without this check a null resource would match an empty entry of the list.
    if (!_CurrencyData) return false;
    for (const engine::Ref<CurrencyData>& data : m_Currencies)
        if (data.Get() == _CurrencyData) return true;
    return false;
}

void ToolData::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_ToolPrefab", m_ToolPrefab);
    _Visitor.Field("m_Currencies", m_Currencies);
}
