#pragma once

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "gameplay/player/ITrigger.h"

class BonusData;
class BonusManager;
class WorldButtonUI;

// A bonus pickup in the world: a trigger zone of the astronaut with a world button that
// shows while the astronaut stands on it. A pickup with a timeout disappears after it (the
// count pauses while the astronaut stands on it, by default); a passive pickup (still flying
// in) does not react. Removal shrinks it to 1 % in 0.5 s, then destroys it.
class Bonus : public engine::Behaviour, public ITrigger {
public:
    engine::Ref<BonusData> m_Data;
    engine::Ref<WorldButtonUI> m_Button;
    engine::Vector3 m_UILocalPos{0.0f, 2.0f, 0.0f};
    engine::Vector2 m_UIOffsets;
    bool m_pauseRemainingTimeIfPlayerIsOnBonus = true;

    // Run time.
    float m_RemainingTime = 0.0f;
    bool m_IsDestroying = false;
    bool m_IsPassive = false;
    bool m_PlayerIsOnBonus = false;

    virtual void SetPassive(bool _Passive);
    // Starts the removal (once).
    void Remove();
    virtual void OnButton() {}
    BonusData* GetData() const { return m_Data.Get(); }

    // ITrigger.
    bool IsActive() override;
    void OnEnter() override;
    void OnStopInside() override {}
    void OnExit() override;
    bool IsSafeZone() override { return true; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

protected:
    virtual engine::Routine AnimateDestroy();
    void ShowButton(bool _Show);
    engine::Ref<BonusManager> m_BonusManager;

private:
    engine::Routine RemovalRoutine();
    engine::Subscription m_ButtonListener;
};
