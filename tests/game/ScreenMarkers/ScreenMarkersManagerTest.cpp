/*
 * Checks how off-screen targets get border markers, by running the real manager in a stepped
 * runtime and reading back what it placed. Tests build world points from wanted screen points,
 * pass them to AddMarker or RefreshMarker, and call Rt().Step() so that the manager can update.
 * They then look the marker up by the slot index AddMarker returned and compare activity, position
 * and arrow direction in screen pixels. Further tests cover slot reuse, fading, a Target component
 * that owns its marker, and the margin arithmetic that defines the area.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ContentLog.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/UI/RectTransform.h"
#include "framework/ScreenMarkers/ScreenMarkersManager.h"
#include "framework/ScreenMarkers/Target.h"
#include "support/engine/UIFixture.h"

using CustomPackages::Margin;
using CustomPackages::ScreenMarker;
using CustomPackages::ScreenMarkersManager;
using engine::Vector2;
using engine::Vector3;

namespace {

// A 1000 x 2000 screen seen by a perspective main camera at the origin looking along +z;
// the manager sits on an overlay canvas with margins of 100 pixels on every side, so the
// area is x 100..900, y 100..1900.
class ScreenMarkersManagerTest : public enginetest::UITest {
protected:
    ScreenMarkersManagerTest() {
        auto* cameraObject = engine::GameObject::Create("MainCamera");
        cameraObject->SetTag("MainCamera");
        camera = cameraObject->AddComponent<engine::Camera>();

        engine::UI::Canvas* canvas = MakeCanvas("Markers");
        // The canvas stays inactive while the manager is added and filled in, so the component
        // comes to life with its prefab and margins in place.
        canvas->GetGameObject()->SetActive(false);
        manager = canvas->GetGameObject()->AddComponent<ScreenMarkersManager>();
        manager->m_MarkerPrefab = engine::Resources::Load<engine::Template>("Templates/ScreenMarker");
        for (Margin::MarginSide side : {Margin::MarginSide::LEFT, Margin::MarginSide::TOP, Margin::MarginSide::RIGHT,
                                        Margin::MarginSide::BOTTOM})
            manager->m_Margins.push_back(Margin{side, Margin::MarginType::PIXEL_BASED, 100.0f});
        canvas->GetGameObject()->SetActive(true);
        // One frame runs here, so each test body begins with a manager that has been through its
        // first update.
        Rt().Step();
    }
    // A world point that the camera shows at that screen point, 10 units away.
    Vector3 AtScreen(Vector2 _Screen) const { return camera->ScreenToWorldPoint(Vector3(_Screen.x, _Screen.y, 10.0f)); }
    // The index must be one AddMarker returned: the cast would turn -1 into a huge position. The
    // result is null for a slot whose marker was removed.
    ScreenMarker* Marker(int32_t _Index) const { return manager->Markers()[static_cast<size_t>(_Index)].Get(); }
    // Reads the object's own active flag, which is separate from the marker's IsActive() and
    // Alpha() used by the fade tests.
    static bool Shown(const ScreenMarker* _Marker) { return _Marker->GetGameObject()->ActiveSelf(); }
    static Vector2 Placed(const ScreenMarker* _Marker) {
        return Vector2(engine::UI::RectTransform::Of(_Marker->GetGameObject())->Position());
    }
    // Where the marker's down axis points on the screen.
    static Vector2 Pointing(const ScreenMarker* _Marker) {
        // An unrotated marker points down, so its down axis is what gets turned. A turn of 90
        // degrees about z takes (0, -1) to (1, 0), that is, to the right.
        return Vector2(_Marker->GetTransform()->Rotation() * Vector3(0.0f, -1.0f, 0.0f));
    }

    engine::Camera* camera = nullptr;
    ScreenMarkersManager* manager = nullptr;
};

TEST_F(ScreenMarkersManagerTest, MarkersAreHiddenOnScreenAndClampedToTheAreaOtherwise) {
    struct Case {
        const char* what;
        Vector2 screen;
        bool shown;
        Vector2 placed;
    };
    // The area includes points just inside its left border but excludes its right and top borders,
    // so 900 and 1900 already count as outside. Each axis is clamped on its own: (1200, 2500)
    // becomes (900, 1900), while (-200, 1000) keeps its y. A target in a margin is still on the
    // screen, yet it gets a marker.
    const Case cases[] = {
        {"on screen", {500, 1000}, false, {}},
        {"just inside the area's left border", {100.5f, 1000}, false, {}},
        {"left of the screen", {-200, 1000}, true, {100, 1000}},
        {"right of the screen", {1300, 1000}, true, {900, 1000}},
        {"above the screen", {500, 2300}, true, {500, 1900}},
        {"below the screen", {500, -300}, true, {500, 100}},
        {"in the left margin", {50, 700}, true, {100, 700}},
        {"on the area's right border (outside)", {900, 1000}, true, {900, 1000}},
        {"on the area's top border (outside)", {500, 1900}, true, {500, 1900}},
        {"beyond a corner", {1200, 2500}, true, {900, 1900}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t index = manager->AddMarker(AtScreen(c.screen));
        Rt().Step();
        ScreenMarker* marker = Marker(index);
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(Shown(marker), c.shown);
        // Hidden rows leave their expected position empty, so placement is compared for shown
        // markers alone.
        if (c.shown) {
            EXPECT_EQ(Placed(marker), c.placed);
            // The arrow points from the screen's centre toward where the target is.
            const Vector2 toward = (c.screen - Vector2(500, 1000)).Normalized();
            // The direction comes from the target's real screen point, not the clamped one. For
            // (50, 700) it is (-450, -300) before normalising; the clamped point (100, 700) would
            // give (-400, -300) and a different angle.
            EXPECT_EQ(Pointing(marker), toward);
            // The icon stays upright whatever the arrow's turn.
            EXPECT_EQ(marker->m_PictoTr->Rotation(), engine::Quaternion::Identity());
        }
        // Frees the slot, so the next row starts without a marker left over from this one.
        manager->RemoveTarget(index);
    }
}

// Seen from the centre (500, 1000), the first target lies at (0, -1300), along the arrow's
// unrotated axis, and the second at (800, 0), a quarter turn counter-clockwise from it.
TEST_F(ScreenMarkersManagerTest, ATargetStraightBelowGivesRotationZeroAndOneToTheRightNinety) {
    const int32_t below = manager->AddMarker(AtScreen({500, -300}));
    const int32_t right = manager->AddMarker(AtScreen({1300, 1000}));
    Rt().Step();
    EXPECT_NEAR(Marker(below)->GetTransform()->EulerAngles().z, 0.0f, 1e-3f);
    EXPECT_NEAR(Marker(right)->GetTransform()->EulerAngles().z, 90.0f, 1e-3f);
}

TEST_F(ScreenMarkersManagerTest, ATargetBehindTheCameraIsMirroredOverTheWholeScreen) {
    // Behind, to the left and above: its raw projection lands right of the screen and below
    // the centre; mirrored through the centre it sits on the left border, above the middle.
    const Vector3 target(-3.0f, 2.0f, -10.0f);
    const Vector3 raw = camera->WorldToScreenPoint(target);
    // These two checks guard the setup. With a different field of view the raw point could fall
    // inside the screen, and the test would no longer exercise the mirroring.
    ASSERT_GT(raw.x, 1000.0f);
    ASSERT_LT(raw.y, 1000.0f);
    const int32_t index = manager->AddMarker(target);
    Rt().Step();
    ScreenMarker* marker = Marker(index);
    ASSERT_TRUE(Shown(marker));
    // With a raw point of (1020, 650), for example, the mirrored one is (-20, 1350): x is clamped
    // to 100 and y is kept. The arrow below still aims at the unclamped mirrored point.
    EXPECT_EQ(Placed(marker), Vector2(100.0f, 2000.0f - raw.y));
    const Vector2 mirrored(1000.0f - raw.x, 2000.0f - raw.y);
    EXPECT_EQ(Pointing(marker), (mirrored - Vector2(500, 1000)).Normalized());
}

// The projection of this point is the screen's centre, which is inside the area and gives no
// direction to normalise. The marker must neither hide nor stay in the middle; it goes to the
// middle of the bottom border.
TEST_F(ScreenMarkersManagerTest, ATargetStraightBehindTheCameraIsStillShownOnTheBorder) {
    const int32_t index = manager->AddMarker(Vector3(0.0f, 0.0f, -10.0f));
    Rt().Step();
    ScreenMarker* marker = Marker(index);
    ASSERT_TRUE(Shown(marker));
    EXPECT_EQ(Placed(marker), Vector2(500.0f, 100.0f));
}

TEST_F(ScreenMarkersManagerTest, AMarkerFollowsItsTargetAcrossTheArea) {
    const int32_t index = manager->AddMarker(AtScreen({500, 1000}));
    Rt().Step();
    EXPECT_FALSE(Shown(Marker(index)));
    manager->RefreshMarker(index, AtScreen({-500, 1200}));
    Rt().Step();
    EXPECT_TRUE(Shown(Marker(index)));
    EXPECT_EQ(Placed(Marker(index)), Vector2(100, 1200));
    manager->RefreshMarker(index, AtScreen({400, 800}));
    Rt().Step();
    EXPECT_FALSE(Shown(Marker(index)));
}

// The target is off the screen so that the marker stays active while it fades. Alpha is 0 before
// any frame has run, part-way at 0.15 s and 1 by 0.45 s, whereas IsActive() is true from the
// start.
TEST_F(ScreenMarkersManagerTest, ANewMarkerFadesInOverTheShowDuration) {
    const int32_t index = manager->AddMarker(AtScreen({-200, 1000}));
    ScreenMarker* marker = Marker(index);
    EXPECT_TRUE(marker->IsActive());
    EXPECT_EQ(marker->Alpha(), 0.0f);
    Rt().Step(0.15);
    EXPECT_GT(marker->Alpha(), 0.0f);
    EXPECT_LT(marker->Alpha(), 1.0f);
    Rt().RunFor(0.3);
    EXPECT_EQ(marker->Alpha(), 1.0f);
    EXPECT_FALSE(marker->m_FadeRoutine.IsRunning());

    // Hiding mirrors this: IsActive() drops at once, while alpha needs the 0.2 s to reach 0.
    marker->Hide(0.2f);
    EXPECT_FALSE(marker->IsActive());
    Rt().RunFor(0.3);
    EXPECT_EQ(marker->Alpha(), 0.0f);
}

TEST_F(ScreenMarkersManagerTest, AMarkerHiddenOnScreenBeforeItsFadeEndsComesBackOpaque) {
    const int32_t index = manager->AddMarker(AtScreen({500, 1000}));
    Rt().Step();  // on screen: deactivated mid-fade
    manager->RefreshMarker(index, AtScreen({-300, 1000}));
    Rt().Step();
    EXPECT_TRUE(Shown(Marker(index)));
    // Full alpha after a single frame shows that the marker neither keeps the value its broken-off
    // fade left nor starts a new fade from 0.
    EXPECT_EQ(Marker(index)->Alpha(), 1.0f);
}

TEST_F(ScreenMarkersManagerTest, ARemovedMarkerLeavesItsSlotForTheNextOne) {
    const int32_t a = manager->AddMarker(AtScreen({-100, 500}));
    const int32_t b = manager->AddMarker(AtScreen({-100, 600}));
    const int32_t c = manager->AddMarker(AtScreen({-100, 700}));
    EXPECT_EQ((std::vector<int32_t>{a, b, c}), (std::vector<int32_t>{0, 1, 2}));
    // The object is fetched before the removal because the slot reads null afterwards.
    engine::GameObject* removed = Marker(1)->GetGameObject();
    manager->RemoveTarget(1);
    EXPECT_TRUE(removed->IsDestroyed());
    EXPECT_EQ(manager->Markers()[1], nullptr);
    Rt().Step();  // an empty slot is skipped
    EXPECT_EQ(manager->AddMarker(AtScreen({-100, 800})), 1);
    // Slot 1 has just been refilled and no other is free, so the list grows by one.
    EXPECT_EQ(manager->AddMarker(AtScreen({-100, 900})), 3);
    manager->RemoveTarget(7);  // out of range: nothing
    manager->RemoveTarget(-1);
    EXPECT_EQ(manager->Markers().size(), 4u);
}

TEST_F(ScreenMarkersManagerTest, TheIconOfAMarkerCanBeSet) {
    const int32_t index = manager->AddMarker(AtScreen({-100, 500}));
    auto* sprite = engine::Resources::Load<engine::Sprite>("Sprites/MarkerCrate");
    manager->SetMarkerIcon(index, sprite);
    EXPECT_EQ(Marker(index)->m_PictoIcon->GetSprite(), sprite);
}

// The component registers itself during the first step and passes on the ship's position as it
// moves. Destroying the ship takes the marker away at once, without another frame.
TEST_F(ScreenMarkersManagerTest, ATargetHasAMarkerFromItsStartUntilItGoes) {
    engine::GameObject* ship = engine::GameObject::Create("Ship");
    ship->GetTransform()->SetPosition(AtScreen({500, 1000}));
    auto* target = ship->AddComponent<CustomPackages::Target>();
    Rt().Step();
    ASSERT_EQ(target->m_Index, 0);
    EXPECT_FALSE(Shown(Marker(0)));
    ship->GetTransform()->SetPosition(AtScreen({1500, 1000}));
    Rt().Step();
    EXPECT_TRUE(Shown(Marker(0)));
    EXPECT_EQ(Placed(Marker(0)), Vector2(900, 1000));

    engine::GameObject* markerObject = Marker(0)->GetGameObject();
    engine::Object::Destroy(ship);
    EXPECT_TRUE(markerObject->IsDestroyed());
    EXPECT_EQ(manager->Markers()[0], nullptr);
}

TEST_F(ScreenMarkersManagerTest, WithoutAMarkerTemplateATargetGetsNoMarker) {
    // The prefab is cleared after start-up. AddMarker must then return -1 without reserving a
    // slot, and the closing step runs the manager's update with an empty list.
    manager->m_MarkerPrefab = nullptr;
    EXPECT_EQ(manager->AddMarker(Vector3::Zero()), -1);
    EXPECT_TRUE(manager->Markers().empty());
    Rt().Step();
}

TEST(MarginTest, MarginsInPixelsByType) {
    engine::Screen::SetResolution(1000, 2000);
    struct Case {
        Margin margin;
        float expected;
    };
    // The side matters for the combined ratio type, which takes the height for TOP (0.1 of 2000 is
    // 200) and the width for RIGHT (0.1 of 1000 is 100). The other ratio types use their named
    // dimension whatever the side. Ratios are limited to -1..1, so -2 of the height gives -2000.
    const Case cases[] = {
        {{Margin::MarginSide::LEFT, Margin::MarginType::PIXEL_BASED, 40.0f}, 40.0f},
        {{Margin::MarginSide::LEFT, Margin::MarginType::PIXEL_CANVAS_SCALED_BASED, 40.0f}, 60.0f},
        {{Margin::MarginSide::LEFT, Margin::MarginType::RATIO_HEIGHT_BASED, 0.1f}, 200.0f},
        {{Margin::MarginSide::TOP, Margin::MarginType::RATIO_WIDTH_BASED, 0.1f}, 100.0f},
        {{Margin::MarginSide::TOP, Margin::MarginType::RATIO_HEIGHT_AND_WIDTH_BASED, 0.1f}, 200.0f},
        {{Margin::MarginSide::RIGHT, Margin::MarginType::RATIO_HEIGHT_AND_WIDTH_BASED, 0.1f}, 100.0f},
        {{Margin::MarginSide::BOTTOM, Margin::MarginType::RATIO_WIDTH_BASED, 3.0f}, 1000.0f},  // ratio clamped to 1
        {{Margin::MarginSide::BOTTOM, Margin::MarginType::RATIO_HEIGHT_BASED, -2.0f}, -2000.0f},
    };
    // The argument is the canvas scale. It affects the canvas-scaled row, where 40 * 1.5 is 60,
    // and leaves the plain pixel row at 40.
    for (const Case& c : cases) EXPECT_FLOAT_EQ(c.margin.GetValue(1.5f), c.expected);
    // The resolution is global state and this test has no fixture to restore it, so it is reset
    // here for the tests that follow.
    engine::Screen::ResetSettings();
}

TEST_F(ScreenMarkersManagerTest, MarginsOfOneSideAddUp) {
    manager->m_Margins = {
        {Margin::MarginSide::LEFT, Margin::MarginType::PIXEL_BASED, 100.0f},
        {Margin::MarginSide::LEFT, Margin::MarginType::RATIO_WIDTH_BASED, 0.1f},
        {Margin::MarginSide::TOP, Margin::MarginType::RATIO_HEIGHT_BASED, 0.05f},
    };
    manager->ComputeMarginRect();
    // Left is 100 plus 0.1 of 1000, so 200, and top is 0.05 of 2000, so 100. The rectangle holds
    // x, y, width and height with y counted from the bottom, so the top margin shortens the height
    // and leaves y at 0.
    EXPECT_EQ(manager->m_MarginRect, engine::Rect(200.0f, 0.0f, 800.0f, 1900.0f));
}

}  // namespace
