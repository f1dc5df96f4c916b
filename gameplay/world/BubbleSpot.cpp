#include "gameplay/world/BubbleSpot.h"

#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Transform.h"
#include "engine/TypeRegistration.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/NeedCurrency.h"
#include "gameplay/world/Circle.h"

OUTPOST_REGISTER_COMPONENT(BubbleSpot)

void BubbleSpot::Awake() {
    Circle* circle = m_CirclePrefab ? engine::Instantiate(m_CirclePrefab, GetTransform()) : nullptr;
    if (!circle) circle = engine::GameObject::Create("Circle", GetTransform())->AddComponent<Circle>();
    circle->GetTransform()->SetLocalPosition(engine::Vector3::Zero());
    m_Circle = circle;
    circle->Init(false, false);
    circle->Refresh(m_IsInflated ? m_Radius : 0.0f);
}

void BubbleSpot::Start() {
    NeedCurrency* need = m_NeedCurrency.Get();
    if (!need || m_IsInflated) return;
    need->InitNeeds();
    // A need paid in an earlier session comes back validated.
    if (need->IsValidated()) {
        Inflate();
        return;
    }
    need->SetEnabled(true);
    m_NeedListener = need->onValidated.Subscribe([this] { Inflate(); });
}

void BubbleSpot::Inflate() {
    if (m_IsInflated) return;
    m_IsInflated = true;
    if (Circle* circle = m_Circle.Get()) circle->Refresh(m_Radius);
    if (NeedCurrency* need = m_NeedCurrency.Get()) need->GetGameObject()->SetLayer(0);
    onInflated.Invoke();
}

void BubbleSpot::OnDestroy() { m_NeedListener.Unsubscribe(); }

void BubbleSpot::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_CirclePrefab", m_CirclePrefab);
    _Visitor.Field("m_Radius", m_Radius);
    _Visitor.Field("m_IsInflated", m_IsInflated);
    _Visitor.Field("m_NeedCurrency", m_NeedCurrency);
}
