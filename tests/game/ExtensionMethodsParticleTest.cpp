/*
 * Checks that recolouring a running particle system changes its start colour and nothing else:
 * size, playback, live particles and a child system must stay as they were.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/rendering/ParticleSystem.h"
#include "framework/CustomPackages/ExtensionMethodsParticle.h"
#include "support/engine/EngineFixture.h"

using CustomPackages::ExtensionMethodsParticle;
using engine::Color;
using engine::ParticleSystem;

namespace {
class ExtensionMethodsParticleTest : public enginetest::EngineTest {};
}  // namespace

TEST_F(ExtensionMethodsParticleTest, SetsOnlyTheStartColourOfThatSystem) {
    auto* root = engine::GameObject::Create("Sparks");
    auto* sparks = root->AddComponent<ParticleSystem>();
    auto* child = engine::GameObject::Create("Smoke", root->GetTransform())->AddComponent<ParticleSystem>();
    sparks->Main().m_StartSize = 0.25f;
    // The step must produce particles first. With a count of zero, the later comparison could not
    // show that SetColor leaves the living ones alone.
    Rt().Step(0.1);  // playing (play on awake) and emitting
    const int32_t particles = sparks->ParticleCount();
    ASSERT_GT(particles, 0);

    const Color orange(1.0f, 0.5f, 0.0f, 0.8f);
    ExtensionMethodsParticle::SetColor(*sparks, orange);
    EXPECT_EQ(sparks->Main().m_StartColor, orange);
    EXPECT_FLOAT_EQ(sparks->Main().m_StartSize, 0.25f);  // the rest of the settings stay
    EXPECT_TRUE(sparks->IsPlaying());
    EXPECT_EQ(sparks->ParticleCount(), particles);
    // The child sits below the recoloured object and keeps its white, so the call does not reach
    // down the hierarchy.
    EXPECT_EQ(child->Main().m_StartColor, Color::White());

    ExtensionMethodsParticle::SetColor(*sparks, Color::White());
    EXPECT_EQ(sparks->Main().m_StartColor, Color::White());
}
