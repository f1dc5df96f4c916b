/*
 * Gives the float its catch in two steps: InitCurrency creates the model inactive when the float
 * is made, and EnableCurrency activates it when the reel-in starts.
 */
#include "gameplay/player/Tool_FishingRodStopper.h"

#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Transform.h"
#include "engine/TypeRegistration.h"
#include "gameplay/player/CurrencyData.h"

OUTPOST_REGISTER_COMPONENT(Tool_FishingRodStopper)

void Tool_FishingRodStopper::InitCurrency(const CurrencyData* _CurrencyData) {
    // Returning here leaves m_CurrencyObject empty, so EnableCurrency later does nothing.
    if (!_CurrencyData || !_CurrencyData->m_FishingPrefab) return;
    engine::Transform* container = m_CurrencyContainerTr ? m_CurrencyContainerTr.Get() : GetTransform();
    engine::GameObject* model = engine::Instantiate(_CurrencyData->m_FishingPrefab.Get(), container);
    if (!model) return;
    // Clears the offset and rotation the model may bring from its template, so it sits exactly on
    // the container.
    model->GetTransform()->SetLocalPosition(engine::Vector3::Zero());
    model->GetTransform()->SetLocalRotation(engine::Quaternion::Identity());
    model->SetActive(false);
    m_CurrencyObject = model;
}

void Tool_FishingRodStopper::EnableCurrency() {
    if (engine::GameObject* model = m_CurrencyObject.Get()) model->SetActive(true);
}

void Tool_FishingRodStopper::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_CurrencyContainerTr", m_CurrencyContainerTr);
}
