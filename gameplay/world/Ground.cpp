/*
 * Keeps the centres and radii of the bubbles in fixed arrays and copies them to the ground's
 * material after each change. One index, handed out by RegisterBubble, addresses the same bubble
 * in m_Bubbles, m_BubblePos and m_BubbleRad. Bubbles are added and resized but not removed, so an
 * index stays valid.
 */
#include "gameplay/world/Ground.h"

#include <string>

#include "engine/Debug.h"
#include "engine/Instantiate.h"
#include "engine/Material.h"
#include "engine/Quaternion.h"
#include "engine/TypeRegistration.h"
#include "gameplay/world/Bubble.h"

void Ground::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_Renderer", m_Renderer);
    _Visitor.Field("m_BubblePrefab", m_BubblePrefab);
}

int32_t Ground::RegisterBubble(engine::Vector3 _Position, float _Radius) {
    if (m_BubbleCount >= c_MaxBubbleCount) {
        engine::Debug::LogError("[Ground] at most " + std::to_string(c_MaxBubbleCount) + " bubbles; this one is ignored");
        return -1;
    }
    Bubble* bubble = m_BubblePrefab ? engine::Instantiate(m_BubblePrefab, _Position, engine::Quaternion::Identity())
                                    : nullptr;
    if (bubble) {
        bubble->SetRadius(_Radius);
        bubble->GetTransform()->SetLocalScale(engine::Vector3(_Radius, _Radius, _Radius));
    }
    // A null is stored too when there is no instance, which keeps m_Bubbles in step with the
    // arrays; the material still gets the bubble.
    m_Bubbles.emplace_back(bubble);
    m_BubblePos[static_cast<size_t>(m_BubbleCount)] = engine::Vector4(_Position.x, _Position.y, _Position.z, 0.0f);
    m_BubbleRad[static_cast<size_t>(m_BubbleCount)] = _Radius;
    ++m_BubbleCount;
    WriteMaterial();
    return m_BubbleCount - 1;
}

void Ground::SetBubbleRadius(int32_t _Index, float _Radius) {
    // The -1 that RegisterBubble answers on a full ground is ignored here.
    if (m_BubbleCount == 0 || _Index < 0 || _Index >= m_BubbleCount) return;
    if (Bubble* bubble = m_Bubbles[static_cast<size_t>(_Index)].Get()) {
        bubble->GetTransform()->SetLocalScale(engine::Vector3(_Radius, _Radius, _Radius));
        bubble->SetRadius(_Radius);
    }
    m_BubbleRad[static_cast<size_t>(_Index)] = _Radius;
    WriteMaterial();
}

// The engine's materials hold single values: the arrays go in as numbered properties.
void Ground::WriteMaterial() {
    engine::MeshRenderer* renderer = m_Renderer.Get();
    engine::Material* material = renderer ? renderer->GetMaterial() : nullptr;
    if (!material) return;
    material->SetInt("_BubbleCount", m_BubbleCount);
    // Writes the unused slots as well: with 3 bubbles, slots 0 to 2 hold real values, 3 to 9 hold
    // zeros, and "_BubbleCount" is 3.
    for (int32_t i = 0; i < c_MaxBubbleCount; ++i) {
        material->SetVector("_BubblePos" + std::to_string(i), m_BubblePos[static_cast<size_t>(i)]);
        material->SetFloat("_BubbleRad" + std::to_string(i), m_BubbleRad[static_cast<size_t>(i)]);
    }
}

OUTPOST_REGISTER_COMPONENT(Ground)
