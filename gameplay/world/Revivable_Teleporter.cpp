/*
 * Links two repaired pads so that stopping inside one moves the player to the other. RefreshState
 * and Validate both run the base class first and then RefreshPair, so whichever pad is repaired
 * last switches on the active containers of both. A teleport locks the arrival pad until its
 * OnExit clears the lock, and one static frame stamp, shared by the pads, allows a single teleport
 * per frame.
 */
#include "gameplay/world/Revivable_Teleporter.h"

#include "engine/Debug.h"
#include "engine/Instantiate.h"
#include "engine/LayerMask.h"
#include "engine/Quaternion.h"
#include "engine/Time.h"
#include "engine/TypeRegistration.h"
#include "gameplay/player/Player.h"

void Revivable_Teleporter::Fields(engine::FieldVisitor& _Visitor) {
    Revivable_Repairable::Fields(_Visitor);
    _Visitor.Field("m_TeleporterTarget", m_TeleporterTarget);
    _Visitor.Field("m_TeleporterActiveContainer", m_TeleporterActiveContainer);
    _Visitor.Field("m_TeleporterFX", m_TeleporterFX);
}

void Revivable_Teleporter::Awake() {
    Revivable_Repairable::Awake();
    if (!m_TeleporterTarget) engine::Debug::LogError("[Teleporter] " + GetGameObject()->Name() + " has no partner");
}

bool Revivable_Teleporter::IsUsable() const {
    const Revivable_Teleporter* partner = m_TeleporterTarget.Get();
    return m_IsRepaired && partner && partner->IsRepaired();
}

void Revivable_Teleporter::RefreshState() {
    Revivable_Repairable::RefreshState();
    RefreshPair();
}

void Revivable_Teleporter::Validate() {
    Revivable_Repairable::Validate();
    RefreshPair();
}

void Revivable_Teleporter::RefreshPair() {
    // A pad repaired before its partner still joins the trigger layer, but IsUsable keeps both
    // containers as they are until the second repair.
    if (!m_IsRepaired) return;
    GetGameObject()->SetLayer(engine::LayerMask::NameToLayer("Trigger"));
    RefreshActive();
    if (Revivable_Teleporter* partner = m_TeleporterTarget.Get()) partner->RefreshActive();
}

void Revivable_Teleporter::RefreshActive() {
    if (!IsUsable()) return;
    if (engine::GameObject* active = m_TeleporterActiveContainer.Get()) active->SetActive(true);
}

void Revivable_Teleporter::OnStopInside() {
    Revivable_Teleporter* partner = m_TeleporterTarget.Get();
    if (m_Locked || !IsUsable() || !partner) return;
    // One teleport per stop: the astronaut may list a pad more than once, and after the
    // first it is no longer on it.
    if (s_LastTeleportFrame == engine::Time::FrameCount()) return;
    Player* player = SingletonMB<Player>::Instance();
    if (!player) return;
    // Stamped only once a player is known to exist, so a stop without one does not use up the
    // frame's teleport.
    s_LastTeleportFrame = engine::Time::FrameCount();
    partner->m_Locked = true;
    const engine::Vector3 target = partner->GetTransform()->Position();
    if (m_TeleporterFX) engine::Instantiate(m_TeleporterFX.Get(), target, engine::Quaternion::Identity());
    player->Teleport(target);
    onPlayerTeleportation.Invoke();
}

OUTPOST_REGISTER_COMPONENT(Revivable_Teleporter)
