/*
 * Checks that fog holes, the ground and bubble holes pass their state on to shader properties. The
 * components write to the material of the renderer they are given, and the tests read the values
 * back from that same renderer. The fog hole writes in Init, the ground when a bubble is
 * registered or resized, and the bubble hole as time is stepped.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/ObjectRegistry.h"
#include "engine/Vector4.h"
#include "engine/rendering/MeshRenderer.h"
#include "gameplay/world/Bubble.h"
#include "gameplay/world/FogClearZone.h"
#include "gameplay/world/Ground.h"
#include "support/game/GameTestFixture.h"

namespace {

class GroundAndFogTest : public outpost::gametest::GameTest {
protected:
    engine::MeshRenderer* MakeRenderer(const char* _Name) {
        auto* renderer = engine::GameObject::Create(_Name)->AddComponent<engine::MeshRenderer>();
        // The fixture owns the material and the renderer gets a plain pointer, so the list must
        // keep it for the whole test.
        m_Materials.push_back(std::make_unique<engine::Material>());
        renderer->SetSharedMaterial(m_Materials.back().get());
        return renderer;
    }
    std::vector<std::unique_ptr<engine::Material>> m_Materials;
};

}  // namespace

TEST_F(GroundAndFogTest, AFogHoleWritesItsCentreRadiusAndThicknessAndScalesItsDisc) {
    engine::MeshRenderer* renderer = MakeRenderer("FogHole");
    auto* zone = renderer->GetGameObject()->AddComponent<FogClearZone>();
    zone->m_Renderer = renderer;
    zone->Init({3.0f, 1.0f, -4.0f}, 6.0f, 0.5f);
    engine::Material* material = renderer->GetMaterial();
    EXPECT_EQ(material->GetVector("_Center"), engine::Vector4(3.0f, 1.0f, -4.0f, 0.0f));
    EXPECT_FLOAT_EQ(material->GetFloat("_Radius"), 6.0f);
    EXPECT_FLOAT_EQ(material->GetFloat("_Thickness"), 0.5f);
    // The disc is scaled by the diameter, 2 * 6 = 12, in x and z, while its height stays 1.
    EXPECT_EQ(renderer->GetTransform()->LocalScale(), engine::Vector3(12.0f, 1.0f, 12.0f));
}

TEST_F(GroundAndFogTest, TheGroundKeepsTenBubblesAndIgnoresBadIndices) {
    engine::MeshRenderer* renderer = MakeRenderer("Ground");
    auto* ground = renderer->GetGameObject()->AddComponent<Ground>();
    ground->m_Renderer = renderer;
    // Slot i gets radius 1 + i, so the ten slots hold 1 to 10 and the last can be recognised
    // below.
    for (int i = 0; i < Ground::c_MaxBubbleCount; ++i)
        EXPECT_EQ(ground->RegisterBubble({static_cast<float>(i), 0.0f, 0.0f}, 1.0f + i), i);
    EXPECT_EQ(ground->RegisterBubble({0.0f, 0.0f, 0.0f}, 1.0f), -1);
    EXPECT_EQ(ground->BubbleCount(), Ground::c_MaxBubbleCount);
    engine::Material* material = renderer->GetMaterial();
    EXPECT_EQ(material->GetInt("_BubbleCount"), 10);
    EXPECT_EQ(material->GetVector("_BubblePos3"), engine::Vector4(3.0f, 0.0f, 0.0f, 0.0f));
    ground->SetBubbleRadius(2, 7.5f);
    // 10 is one past the last slot, and -1 is what a refused registration returns; neither may
    // disturb a stored radius.
    ground->SetBubbleRadius(10, 9.0f);
    ground->SetBubbleRadius(-1, 9.0f);
    EXPECT_FLOAT_EQ(material->GetFloat("_BubbleRad2"), 7.5f);
    EXPECT_FLOAT_EQ(ground->BubbleRadius(9), 10.0f);
}

TEST_F(GroundAndFogTest, ABubbleHoleSwingsItsThresholdWithinItsRange) {
    engine::MeshRenderer* renderer = MakeRenderer("Hole");
    auto* bubble = renderer->GetGameObject()->AddComponent<Bubble>();
    bubble->m_HoleRenderer = renderer;
    bubble->m_YRange = {-1.0f, 2.0f};
    bubble->m_YSpeed = 3.0f;
    bubble->SetRadius(4.0f);
    // Both start beyond the opposite end of the range, so the first sample replaces them.
    float low = 10.0f, high = -10.0f;
    // 240 steps make 4 simulated seconds, enough for the threshold to come within 0.1 of both
    // ends.
    for (int i = 0; i < 240; ++i) {
        Rt().Step(1.0 / 60.0);
        float y = renderer->GetMaterial()->GetFloat("_YThreshold");
        low = std::min(low, y);
        high = std::max(high, y);
    }
    EXPECT_GE(low, -1.0f);
    EXPECT_LE(high, 2.0f);
    EXPECT_LT(low, -0.9f);
    EXPECT_GT(high, 1.9f);
    EXPECT_FLOAT_EQ(renderer->GetMaterial()->GetFloat("_Radius"), 4.0f);
}
