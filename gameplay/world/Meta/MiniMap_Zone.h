#pragma once

#include <cstdint>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"

class BubbleSpot;

// One zone of the mini-map and the bubble spots that open it: the zone is lit once any of
// them is inflated.
class MiniMap_Zone : public engine::Behaviour {
public:
    // Designer-set.
    std::vector<engine::Ref<BubbleSpot>> m_AssociatedBubble;
    // The zone's number on the mini-map screen, from 1.
    int32_t m_AssociatedZone = 1;

    bool IsZoneActive() const;
    int32_t GetAssociatedZone() const { return m_AssociatedZone; }

    void Fields(engine::FieldVisitor& _Visitor) override;
};
