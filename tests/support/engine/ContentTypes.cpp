#include "support/engine/ContentTypes.h"

#include "engine/GameObject.h"
#include "engine/TypeRegistration.h"

namespace contenttest {

std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

void Probe::Fields(engine::FieldVisitor& v) {
    v.Field("m_Flag", m_Flag);
    v.Field("m_Count", m_Count);
    v.Field("m_Small", m_Small);
    v.Field("m_Big", m_Big);
    v.Field("m_Speed", m_Speed);
    v.Field("m_Precise", m_Precise);
    v.Field("m_Label", m_Label);
    v.Field("m_Mood", m_Mood);
    v.Field("m_Numbered", m_Numbered);
    v.Field("m_Offset", m_Offset);
    v.Field("m_Size", m_Size);
    v.Field("m_Cell", m_Cell);
    v.Field("m_Turn", m_Turn);
    v.Field("m_Tint", m_Tint);
    v.Field("m_Area", m_Area);
    v.Field("m_Curve", m_Curve);
    v.Field("m_Mask", m_Mask);
    v.Field("m_Numbers", m_Numbers);
    v.Field("m_Rows", m_Rows);
    v.Field("m_Extra", m_Extra);
    v.Field("m_Target", m_Target);
    v.Field("m_Buddy", m_Buddy);
    v.Field("m_Object", m_Object);
    v.Field("m_Team", m_Team);
    v.Field("m_Pingable", m_Pingable);
    v.Field("m_Level", m_Level);
    v.Field("m_Levels", m_Levels);
    v.Field("m_Prefab", m_Prefab);
    v.Field("m_Icon", m_Icon);
}

void Probe::Awake() {
    m_BuddyAtAwake = m_Buddy ? m_Buddy->Name() : "";
    Events().push_back(Name() + ".Awake");
}
void Probe::Start() { Events().push_back(Name() + ".Start"); }
void Probe::OnDestroy() { Events().push_back(Name() + ".OnDestroy"); }

void Keeper::Awake() {
    ++s_Created;
    if (m_Persist) engine::Object::DontDestroyOnLoad(GetGameObject());
}
void Keeper::OnDestroy() { Events().push_back(Name() + ".OnDestroy"); }

}  // namespace contenttest

OUTPOST_REGISTER_COMPONENT(contenttest::Probe)
OUTPOST_REGISTER_COMPONENT(contenttest::Pinger)
OUTPOST_REGISTER_COMPONENT(contenttest::Keeper)
OUTPOST_REGISTER_DATA_ASSET(contenttest::TestLevelData)
OUTPOST_REGISTER_DATA_ASSET(contenttest::OtherData)
