/*
 * Loads the joystick and the off-screen marker templates and checks that their wiring and designer
 * values work in a running scene. Each test spawns its template, makes sure that the references it
 * needs are set, then steps the runtime and reads the outcome. The content error count is cleared
 * for each test, so an error found at the end belongs to the content that test loaded.
 */
#include <gtest/gtest.h>

#include "engine/ContentLog.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "framework/ScreenMarkers/ScreenMarkersManager.h"
#include "framework/ScreenMarkers/Target.h"
#include "support/engine/UIFixture.h"
#include "ui/Input/VisualJoystick.h"

using engine::Vector2;

namespace {

// The joystick and off-screen marker templates the Game scene places, from the game's own
// content.
class InputContentTest : public enginetest::UITest {
protected:
    // The count is global, so it is cleared before the test body runs; otherwise errors from an
    // earlier test would fail the checks for zero.
    InputContentTest() { engine::ContentLog::ResetErrorCount(); }
    static engine::GameObject* Spawn(const char* _Path) {
        return engine::Instantiate(engine::Resources::Load<engine::Template>(_Path));
    }
};

TEST_F(InputContentTest, TheJoystickTemplateSteersWithItsDesignerValues) {
    engine::GameObject* root = Spawn("Templates/VisualJoystick");
    ASSERT_NE(root, nullptr);
    auto* joystick = root->GetComponentInChildren<CustomPackages::VisualJoystick>();
    ASSERT_NE(joystick, nullptr);
    EXPECT_EQ(engine::ContentLog::ErrorCount(), 0);
    // Fatal checks, because both references are wired in the template and the container is
    // dereferenced just below.
    ASSERT_TRUE(joystick->m_ContainerTr);
    ASSERT_TRUE(joystick->m_DotTr);
    // With a dead zone as large as the amplitude, no drag inside the ring would count.
    EXPECT_GT(joystick->m_Amplitude, joystick->m_DeadZone);
    // A press at the ring's rest and a drag of twice its radius straight up.
    const Vector2 rest = Vector2(joystick->m_ContainerTr->Position());
    // The amplitude is in the template's own units, so the root's world scale turns it into screen
    // pixels. This keeps the drag at twice the radius whatever scale the canvas ends up with.
    const float radiusInPixels = joystick->m_Amplitude * root->GetTransform()->LossyScale().x;
    script->TouchDown(rest).DragTo(rest + Vector2(0.0f, 2.0f * radiusInPixels), 2);
    for (int i = 0; i < 3; ++i) Rt().Step();
    // A drag of two radii is cut down to length 1, so straight up gives exactly (0, 1) and not (0,
    // 2).
    EXPECT_EQ(joystick->GetJoystickPosition(), Vector2(0.0f, 1.0f));
    // Its graphics do not take presses: the event system sees nothing under the finger.
    EXPECT_FALSE(engine::UI::EventSystem::Current()->IsPointerOverGameObject());
}

TEST_F(InputContentTest, TheMarkerTemplatesMarkAnOffScreenTarget) {
    // The marker needs a camera to tell whether its target is on screen, and this scene has no
    // other. It stays at the origin, looking along positive z.
    auto* cameraObject = engine::GameObject::Create("MainCamera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<engine::Camera>();
    engine::GameObject* markers = Spawn("Templates/ScreenMarkers");
    ASSERT_NE(markers, nullptr);
    auto* manager = markers->GetComponent<CustomPackages::ScreenMarkersManager>();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->m_MarkerPrefab);
    EXPECT_FALSE(manager->m_Margins.empty());

    engine::GameObject* target = Spawn("Templates/OffScreenTarget");
    target->GetTransform()->SetPosition(engine::Vector3(0.0f, 0.0f, -20.0f));  // behind the camera
    // One step is enough for the target to be picked up and given its marker.
    Rt().Step();
    ASSERT_EQ(manager->Markers().size(), 1u);
    CustomPackages::ScreenMarker* marker = manager->Markers()[0].Get();
    // Fatal, since the marker is dereferenced from here on.
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(marker->m_PictoTr);
    EXPECT_TRUE(marker->m_PictoIcon);
    EXPECT_TRUE(marker->m_CanvasGroup);
    EXPECT_EQ(engine::ContentLog::ErrorCount(), 0);
    // Inside the margins of a 1000 x 2000 screen.
    const engine::Rect area = manager->m_MarginRect;
    // Strict comparisons: the rectangle must leave some margin on each of the four sides, not just
    // fit the screen.
    EXPECT_GT(area.XMin(), 0.0f);
    EXPECT_LT(area.XMin() + area.width, 1000.0f);
    EXPECT_GT(area.YMin(), 0.0f);
    EXPECT_LT(area.YMin() + area.height, 2000.0f);
}

}  // namespace
