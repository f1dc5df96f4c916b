#pragma once

#include <cstdint>
#include <string>

#include "engine/Event.h"
#include "engine/FieldVisitor.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Template.h"
#include "gameplay/player/ITrigger.h"
#include "gameplay/world/Revivable_Repairable.h"

// One of a pair of teleporters naming each other. Once both are repaired, stopping inside
// one moves the astronaut to the other; the other stays locked until the astronaut has
// left it, so that it does not send the astronaut straight back.
class Revivable_Teleporter : public Revivable_Repairable, public ITrigger {
public:
    using OnPlayerTeleportation = engine::Event<>;

    // Designer-set.
    engine::Ref<Revivable_Teleporter> m_TeleporterTarget;
    engine::Ref<engine::GameObject> m_TeleporterActiveContainer;
    engine::TemplateRef<> m_TeleporterFX;

    OnPlayerTeleportation onPlayerTeleportation;

    std::string TimeReduceRvKey() const override { return "TeleporterTimeReduce"; }
    void RefreshState() override;
    void Validate() override;

    bool IsLocked() const { return m_Locked; }
    // Both teleporters of the pair are repaired.
    bool IsUsable() const;

    // The repairable's zone keeps its own operations; the teleporter's object, once on the
    // layer "Trigger", is the pad itself.
    using Revivable_Repairable::IsActive;
    using Revivable_Repairable::IsSafeZone;
    using Revivable_Repairable::OnEnter;
    using Revivable_Repairable::OnExit;
    using Revivable_Repairable::OnStopInside;
    bool IsActive() override { return GetGameObject()->ActiveInHierarchy(); }
    void OnEnter() override {}
    void OnStopInside() override;
    void OnExit() override { m_Locked = false; }
    bool IsSafeZone() override { return false; }

    void Awake() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    void RefreshPair();
    void RefreshActive();
    bool m_Locked = false;
    static inline int32_t s_LastTeleportFrame = -1;
};
