#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Template.h"
#include "engine/Vector3.h"
#include "engine/Vector4.h"
#include "engine/rendering/MeshRenderer.h"
#include "framework/Singleton/SingletonMB.h"

class Bubble;

// The ground that shows bubble holes: up to c_MaxBubbleCount bubbles, whose positions and
// radii its material reads as "_BubbleCount", "_BubblePos0".. and "_BubbleRad0"..
class Ground : public SingletonMB<Ground> {
public:
    static constexpr int32_t c_MaxBubbleCount = 10;

    engine::Ref<engine::MeshRenderer> m_Renderer;
    engine::TemplateRef<Bubble> m_BubblePrefab;

    // Answers the new bubble's index, or -1 (with an error line) once the ground is full.
    int32_t RegisterBubble(engine::Vector3 _Position, float _Radius);
    void SetBubbleRadius(int32_t _Index, float _Radius);

    int32_t BubbleCount() const { return m_BubbleCount; }
    float BubbleRadius(int32_t _Index) const { return m_BubbleRad[static_cast<size_t>(_Index)]; }

    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    void WriteMaterial();

    int32_t m_BubbleCount = 0;
    std::array<engine::Vector4, c_MaxBubbleCount> m_BubblePos{};
    std::array<float, c_MaxBubbleCount> m_BubbleRad{};
    std::vector<engine::Ref<Bubble>> m_Bubbles;
};
