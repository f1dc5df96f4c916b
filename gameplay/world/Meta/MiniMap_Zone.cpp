/*
 * Reports a zone as open at the first inflated bubble spot found; empty references are skipped,
 * and a zone with no spots stays closed.
 */
#include "gameplay/world/Meta/MiniMap_Zone.h"

#include "engine/TypeRegistration.h"
#include "gameplay/world/BubbleSpot.h"

bool MiniMap_Zone::IsZoneActive() const {
    for (const engine::Ref<BubbleSpot>& bubble : m_AssociatedBubble)
        if (bubble && bubble->IsInflated()) return true;
    return false;
}

void MiniMap_Zone::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_AssociatedBubble", m_AssociatedBubble);
    _Visitor.Field("m_AssociatedZone", m_AssociatedZone);
}

OUTPOST_REGISTER_COMPONENT(MiniMap_Zone)
