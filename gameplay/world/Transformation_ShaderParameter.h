#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/rendering/Renderer.h"
#include "gameplay/world/Transformation.h"

// Sets a float of one material slot of every renderer (their own material instances): the
// old value at creation, the new one when played.
class Transformation_ShaderParameter : public Transformation {
public:
    std::vector<engine::Ref<engine::Renderer>> m_Renderers;
    int32_t m_MaterialIndex = 0;
    std::string m_ParameterName;
    float m_OldValue = 0.0f;
    float m_NewValue = 1.0f;

    void Awake() override;
    void Play(bool _Immediate) override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    void Write(float _Value);
};
