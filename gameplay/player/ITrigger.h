#pragma once

// A zone the astronaut stands in (physics layer "Trigger").
//
// Contacts follow the engine's trigger rules: an enter when an overlap begins (also when the
// zone's collider is enabled or its object activated around the astronaut), an exit when it
// ends by movement, teleports and respawns included; disabling, deactivating or destroying a
// collider sends no exit. A zone may therefore get OnExit after the astronaut was moved
// away by a teleport or a respawn (a zone that counts presence needs it), and OnEnter again
// after its collider was switched off and on: implementations take an exit for a zone they
// were not told about, and the astronaut lists a zone once however often it is entered.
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
    // When the astronaut leaves the volume, listed or not (being dropped for inactivity is
    // not an exit).
    virtual void OnExit() = 0;
    // True makes the astronaut immune to life loss and damage while inside.
    virtual bool IsSafeZone() = 0;
};
