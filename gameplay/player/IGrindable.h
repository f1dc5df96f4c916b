#pragma once

#include <cstdint>

#include "engine/Vector3.h"

class CurrencyData;

// A resource node (physics layer "Grindable").
class IGrindable {
public:
    virtual ~IGrindable() = default;
    // The resource the node yields; its m_MinToolLevel gates grinding.
    virtual CurrencyData* GetCurrencyData() = 0;
    // The centre of the node's trigger volume.
    virtual engine::Vector3 GetTriggerPosition() = 0;
    // The point a grinder faces and throws to.
    virtual engine::Vector3 GetGrindPosition() = 0;
    // True while the node takes hits; GrindHit is called only then.
    virtual bool CanBeGrinded() = 0;
    // One hit from a grinder at `_From` with its hit-count bonus; a completed stage pays at
    // least `_MinReward` items when `_SpawnReward`. True when the hit completed a stage.
    virtual bool GrindHit(engine::Vector3 _From, int32_t _GrindCount, int32_t _MinReward, bool _SpawnReward) = 0;
    // A hit for show only (effect and pulse, no progress).
    virtual void GrindHitPassive(engine::Vector3 _From) = 0;
};
