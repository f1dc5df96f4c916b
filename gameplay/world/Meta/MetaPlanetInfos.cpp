/*
 * Aims the label at a camera that Awake picks once, the MainCamera singleton before the engine's
 * main camera. While that reference is empty, Update leaves the rotation alone.
 */
#include "gameplay/world/Meta/MetaPlanetInfos.h"

#include "engine/Quaternion.h"
#include "engine/TypeRegistration.h"
#include "engine/rendering/Camera.h"
#include "gameplay/player/MainCamera.h"

void MetaPlanetInfos::Awake() {
    if (MainCamera* camera = SingletonMB<MainCamera>::Instance()) {
        m_TargetTr = camera->GetTransform();
    } else if (engine::Camera* camera = engine::Camera::Main()) {
        m_TargetTr = camera->GetTransform();
    }
}

void MetaPlanetInfos::SetName(int32_t _Index, const std::string& _Text) {
    if (engine::UI::Text* text = m_PlanetNameText.Get()) text->SetText(std::to_string(_Index) + "." + _Text);
}

engine::Quaternion MetaPlanetInfos::FacingRotation(const engine::Vector3& _ToTarget) {
    // The cross product comes to (0, -z, y) of the direction, so its x has no effect and the label
    // only tilts: a target straight above, (0, 1, 0), makes it look along (0, 0, 1).
    return engine::Quaternion::LookRotation(engine::Vector3::Cross(_ToTarget, engine::Vector3::Left()),
                                            engine::Vector3::Up());
}

void MetaPlanetInfos::Update() {
    engine::Transform* target = m_TargetTr.Get();
    if (!target) return;
    engine::Transform* tr = GetTransform();
    tr->SetRotation(FacingRotation((target->Position() - tr->Position()).Normalized()));
}

void MetaPlanetInfos::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_PlanetNameText", m_PlanetNameText);
}

OUTPOST_REGISTER_COMPONENT(MetaPlanetInfos)
