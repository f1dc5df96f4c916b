#pragma once

#include <cstdint>
#include <string>

#include "engine/Behaviour.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "engine/UI/Text.h"

// The label beside a planet of the map: its number and name ("3.Name"), turned every frame
// so that the text stays readable from the camera.
class MetaPlanetInfos : public engine::Behaviour {
public:
    // Designer-set.
    engine::Ref<engine::UI::Text> m_PlanetNameText;
    // What the label faces: the main camera's transform, fetched at creation.
    engine::Ref<engine::Transform> m_TargetTr;

    // The object's own name stays reachable beside the label's.
    using engine::Behaviour::SetName;
    void SetName(int32_t _Index, const std::string& _Text);
    // The label's rotation for a direction towards its target (unit or zero): it looks along
    // the direction crossed with the left axis, world up as up.
    static engine::Quaternion FacingRotation(const engine::Vector3& _ToTarget);

    void Awake() override;
    void Update() override;
    void Fields(engine::FieldVisitor& _Visitor) override;
};
