/*
 * Loads the LivingArea and BubbleCircle templates from the content, instantiates them and checks
 * the values their components start with. Component lookups are asserted before their fields are
 * read, so a template that lost a component ends its test at that assertion.
 */
#include <gtest/gtest.h>

#include "engine/ContentLog.h"
#include "engine/Instantiate.h"
#include "engine/LayerMask.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "engine/rendering/Camera.h"
#include "gameplay/world/Circle.h"
#include "gameplay/world/CircleCamera.h"
#include "gameplay/world/CircleManager.h"
#include "support/engine/EngineFixture.h"

namespace {
class LivingAreaContent : public enginetest::EngineTest {};
}  // namespace

TEST_F(LivingAreaContent, TheTemplateHoldsTheManagerWithItsMaterialsAndAnIdleCircleCamera) {
    engine::ContentLog::ResetErrorCount();
    auto* original = engine::Resources::Load<engine::Template>("Templates/LivingArea");
    ASSERT_NE(original, nullptr);
    engine::GameObject* area = engine::Instantiate(original);
    ASSERT_NE(area, nullptr);
    // The count was set to zero before the load, so this covers content errors logged while
    // loading the template as well as while instantiating it.
    EXPECT_EQ(engine::ContentLog::ErrorCount(), 0);

    auto* manager = area->GetComponent<CircleManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_FLOAT_EQ(manager->m_SafeAngle, 0.1f);
    EXPECT_FLOAT_EQ(manager->m_BorderThickness, 0.2f);
    ASSERT_TRUE(manager->m_CircleMaterial && manager->m_BorderMaterial);
    EXPECT_TRUE(manager->m_CircleMaterial->HasProperty("_FillColor"));

    auto* circleCamera = area->GetComponentInChildren<CircleCamera>();
    ASSERT_NE(circleCamera, nullptr);
    ASSERT_TRUE(circleCamera->m_Camera);
    EXPECT_FALSE(circleCamera->m_Camera->Enabled());
    // Equality with a single shifted bit means the camera draws the Circle layer and no other. If
    // that layer had index 8, the value would have to be 256.
    EXPECT_EQ(circleCamera->m_Camera->CullingMask().Value(), 1 << engine::LayerMask::NameToLayer("Circle"));
}

TEST_F(LivingAreaContent, TheBubbleCircleTemplateStartsSmall) {
    auto* original = engine::Resources::Load<engine::Template>("Templates/BubbleCircle");
    ASSERT_NE(original, nullptr);
    auto* circle = engine::Instantiate(original)->GetComponent<Circle>();
    ASSERT_NE(circle, nullptr);
    EXPECT_FLOAT_EQ(circle->m_Radius, 0.1f);
    EXPECT_FALSE(circle->IsPlaced());
}
