#pragma once

// A zone the astronaut stands in (physics layer "Trigger").
class ITrigger {
public:
    virtual ~ITrigger() = default;
    // Polled every frame while the zone is listed; false drops it without OnExit. Only
    // active zones count as safe.
    virtual bool IsActive() = 0;
    // Once, when the astronaut enters the volume while playing, before the zone is listed.
    virtual void OnEnter() = 0;
    // On every listed zone each time the astronaut becomes idle.
    virtual void OnStopInside() = 0;
    // When the astronaut leaves the volume while playing, listed or not.
    virtual void OnExit() = 0;
    // True makes the astronaut immune to life loss and damage while inside.
    virtual bool IsSafeZone() = 0;
};
