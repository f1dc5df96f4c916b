/*
 * Takes a pickup from trigger entry to destruction: entering and leaving show and hide its world
 * button, Update counts a timeout down, and Remove plays a shrink before the object is destroyed.
 * The trigger callbacks, the countdown and SetPassive share m_PlayerIsOnBonus. Once m_IsDestroying
 * is set, it keeps all of them from acting on the button or the clock while the shrink runs.
 */
#include "monetisation/Bonus/Bonus.h"

#include "engine/GameObject.h"
#include "engine/Mathf.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/TypeRegistration.h"
#include "monetisation/Bonus/BonusData.h"
#include "monetisation/Bonus/BonusManager.h"
#include "ui/World/WorldButtonUI.h"

OUTPOST_REGISTER_COMPONENT(Bonus)

void Bonus::Awake() {
    m_BonusManager = BonusManager::Instance();
    if (WorldButtonUI* button = m_Button.Get())
        m_ButtonListener = button->onButton.Subscribe([this] { OnButton(); });
    // The countdown lives on the pickup and not on the asset, since several pickups can share one
    // asset.
    if (const BonusData* data = m_Data.Get(); data && data->m_HasTimeout) m_RemainingTime = data->m_Timeout;
}

void Bonus::Start() {
    if (WorldButtonUI* button = m_Button.Get()) {
        button->Init(m_UILocalPos, m_UIOffsets);
        button->Hide(true);
    }
}

void Bonus::OnDestroy() { m_ButtonListener.Unsubscribe(); }

void Bonus::Update() {
    const BonusData* data = m_Data.Get();
    if (m_IsDestroying || !data || !data->m_HasTimeout) return;
    if (m_pauseRemainingTimeIfPlayerIsOnBonus && m_PlayerIsOnBonus) return;
    m_RemainingTime -= engine::Time::DeltaTime();
    if (m_RemainingTime <= 0.0f) Remove();
}

bool Bonus::IsActive() { return GetGameObject()->ActiveInHierarchy(); }

void Bonus::ShowButton(bool _Show) {
    WorldButtonUI* button = m_Button.Get();
    if (!button) return;
    if (_Show)
        button->Show(false);
    else
        button->Hide(false);
}

void Bonus::OnEnter() {
    m_PlayerIsOnBonus = true;
    if (!m_IsDestroying && !m_IsPassive) ShowButton(true);
}

void Bonus::OnExit() {
    m_PlayerIsOnBonus = false;
    if (!m_IsDestroying && !m_IsPassive) ShowButton(false);
}

void Bonus::SetPassive(bool _Passive) {
    m_IsPassive = _Passive;
    // OnEnter during the passive time only records the flag, so a player already standing inside
    // gets the button here.
    if (!_Passive && m_PlayerIsOnBonus && !m_IsDestroying) ShowButton(true);
}

void Bonus::Remove() {
    if (m_IsDestroying) return;
    // Set before the routine starts, so a repeated call during the shrink returns above and only
    // one routine destroys the object.
    m_IsDestroying = true;
    StartRoutine(RemovalRoutine());
}

engine::Routine Bonus::RemovalRoutine() {
    ShowButton(false);
    co_await AnimateDestroy();
    engine::Object::Destroy(GetGameObject());
}

engine::Routine Bonus::AnimateDestroy() {
    engine::Transform* transform = GetTransform();
    const engine::Vector3 from = transform->LocalScale();
    const engine::Vector3 to = from * 0.01f;
    float t = 0.0f;
    while (t < 1.0f) {
        // With 0.2 s frames t goes 0.4, 0.8, 1.2; Clamp01 turns the last into 1, so the scale ends
        // exactly on the target.
        t += engine::Time::DeltaTime() / 0.5f;
        transform->SetLocalScale(engine::Vector3::Lerp(from, to, engine::Mathf::Clamp01(t)));
        co_await engine::NextFrame();
    }
}

void Bonus::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_Data", m_Data);
    _Visitor.Field("m_Button", m_Button);
    _Visitor.Field("m_UILocalPos", m_UILocalPos);
    _Visitor.Field("m_UIOffsets", m_UIOffsets);
    _Visitor.Field("m_pauseRemainingTimeIfPlayerIsOnBonus", m_pauseRemainingTimeIfPlayerIsOnBonus);
}
