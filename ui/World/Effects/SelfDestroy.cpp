/*
 * Awake stamps the game time and Update compares the age with m_Delay; an age exactly equal to it
 * does not destroy yet.
 */
#include "ui/World/Effects/SelfDestroy.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/TypeRegistration.h"

void SelfDestroy::Awake() { m_Time = engine::Time::GameTime(); }

void SelfDestroy::Update() {
    if (engine::Time::GameTime() - m_Time > m_Delay) engine::Object::Destroy(GetGameObject());
}

void SelfDestroy::Fields(engine::FieldVisitor& _Visitor) { _Visitor.Field("m_Delay", m_Delay); }

OUTPOST_REGISTER_COMPONENT(SelfDestroy)
