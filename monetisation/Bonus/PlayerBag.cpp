/*
 * Shows bonus effects on the player by toggling scene objects as bonuses start and end. Awake
 * hides the objects and subscribes to the bonus manager; each event then reaches OnBonusActivated,
 * which matches the bonus key and passes the event's enabled flag on to the objects of that key.
 */
#include "monetisation/Bonus/PlayerBag.h"

#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Quaternion.h"
#include "engine/Transform.h"
#include "engine/TypeRegistration.h"
#include "monetisation/Bonus/BonusData.h"
#include "monetisation/Bonus/BonusManager.h"

OUTPOST_REGISTER_COMPONENT(PlayerBag)

namespace {
void SetActive(const engine::Ref<engine::GameObject>& _Go, bool _Active) {
    // An object left unassigned is skipped, so a bag without one of its effects still works.
    if (engine::GameObject* go = _Go.Get()) go->SetActive(_Active);
}
}  // namespace

void PlayerBag::Awake() {
    SetActive(m_BagModel, false);
    SetActive(m_BagTrailFX, false);
    SetActive(m_PickAxeFX, false);
    if (BonusManager* manager = BonusManager::Instance())
        m_BonusListener = manager->onBonusActivated.Subscribe(
            [this](Bonus* _B, BonusData* _D, engine::Vector3 _P, bool _E) { OnBonusActivated(_B, _D, _P, _E); });
}

// The listener captures this, so it must go before the component does.
void PlayerBag::OnDestroy() { m_BonusListener.Unsubscribe(); }

void PlayerBag::OnBonusActivated(Bonus*, BonusData* _Data, engine::Vector3, bool _Enabled) {
    // Spawned before the data check, so an event without data still shows the effect.
    if (m_PickUpFX) engine::Instantiate(m_PickUpFX.Get(), GetTransform()->Position(), engine::Quaternion::Identity());
    if (!_Data) return;
    if (_Data->m_BonusKey == "BagTimed") {
        SetActive(m_BagModel, _Enabled);
        SetActive(m_BagTrailFX, _Enabled);
    } else if (_Data->m_BonusKey == "GrindTimed") {
        SetActive(m_PickAxeFX, _Enabled);
    }
}

void PlayerBag::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_BagModel", m_BagModel);
    _Visitor.Field("m_PickUpFX", m_PickUpFX);
    _Visitor.Field("m_BagTrailFX", m_BagTrailFX);
    _Visitor.Field("m_PickAxeFX", m_PickAxeFX);
}
