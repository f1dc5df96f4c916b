/*
 * Passes zone calls on to a handler found once on another object and then cached. SetHandlerGo is
 * the one place that sets the cached handler, and Awake uses it for an object assigned in the
 * designer.
 */
#include "gameplay/player/TriggerHandler.h"

#include "engine/GameObject.h"
#include "engine/TypeRegistration.h"

OUTPOST_REGISTER_COMPONENT(TriggerHandler)

void TriggerHandler::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_TriggerIndex", m_TriggerIndex);
    _Visitor.Field("m_HandlerGo", m_HandlerGo);
}

void TriggerHandler::Awake() {
    if (m_HandlerGo) SetHandlerGo(m_HandlerGo.Get());
}

void TriggerHandler::SetHandlerGo(engine::GameObject* _HandlerGo) {
    m_HandlerGo = _HandlerGo;
    // The lookup is not repeated, so a handler component added to the object later is found only
    // by another SetHandlerGo call.
    m_TriggerHandler = _HandlerGo ? _HandlerGo->GetComponent<ITriggerHandler>() : nullptr;
}

bool TriggerHandler::IsActive() { return m_TriggerHandler && m_TriggerHandler->IsActive(m_TriggerIndex); }

void TriggerHandler::OnEnter() {
    if (m_TriggerHandler) m_TriggerHandler->OnEnter(m_TriggerIndex);
}

void TriggerHandler::OnStopInside() {
    if (m_TriggerHandler) m_TriggerHandler->OnStopInside(m_TriggerIndex);
}

void TriggerHandler::OnExit() {
    if (m_TriggerHandler) m_TriggerHandler->OnExit(m_TriggerIndex);
}

bool TriggerHandler::IsSafeZone() { return m_TriggerHandler && m_TriggerHandler->IsSafeZone(m_TriggerIndex); }
