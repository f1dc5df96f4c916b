#pragma once

#include <cstdint>

// An element owning several zones, each addressed by its index; reached through the
// TriggerHandler relays of its zones. Each operation has the ITrigger contract per zone.
class ITriggerHandler {
public:
    virtual ~ITriggerHandler() = default;
    virtual bool IsActive(int32_t _Index) = 0;
    virtual void OnEnter(int32_t _Index) = 0;
    virtual void OnStopInside(int32_t _Index) = 0;
    virtual void OnExit(int32_t _Index) = 0;
    virtual bool IsSafeZone(int32_t _Index) = 0;
};
