/*
 * Checks the layout arithmetic of RectTransform and the conversion between screen, world and local
 * points. Plain rectangles under a 400 x 200 parent cover anchors, pivots, offsets and direct
 * Transform moves, while canvases cover scale factors, cameras and screen changes. Many tests
 * change something and read a result straight away, without stepping the runtime, so layout has to
 * be brought up to date by the read itself. The expected numbers assume the fixture's 1000 x 2000
 * screen.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/rendering/Screen.h"
#include "engine/Transform.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/CanvasScaler.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/RectTransformUtility.h"
#include "support/engine/UIFixture.h"

using engine::Rect;
using engine::Vector2;
using engine::Vector3;
using engine::UI::Canvas;
using engine::UI::CanvasScaler;
using engine::UI::RectTransform;
using engine::UI::RectTransformUtility;

namespace {

// Absolute tolerance in whatever unit is compared, be it pixels, canvas units or world units.
constexpr float c_Eps = 1e-3f;

// The label names the table case in the failure message, as the line number is the same for every
// case.
void ExpectVec2(const Vector2& v, float x, float y, const std::string& what = "") {
    EXPECT_NEAR(v.x, x, c_Eps) << what;
    EXPECT_NEAR(v.y, y, c_Eps) << what;
}
void ExpectVec3(const Vector3& v, float x, float y, float z, const std::string& what = "") {
    EXPECT_NEAR(v.x, x, c_Eps) << what;
    EXPECT_NEAR(v.y, y, c_Eps) << what;
    EXPECT_NEAR(v.z, z, c_Eps) << what;
}
void ExpectRect(const Rect& r, float x, float y, float w, float h, const std::string& what = "") {
    EXPECT_NEAR(r.x, x, c_Eps) << what;
    EXPECT_NEAR(r.y, y, c_Eps) << what;
    EXPECT_NEAR(r.width, w, c_Eps) << what;
    EXPECT_NEAR(r.height, h, c_Eps) << what;
}

class RectTransformTest : public enginetest::UITest {
protected:
    // A plain 400 x 200 rectangle (not a canvas), pivot in the middle: its rect is
    // (-200, -100, 400, 200).
    RectTransform* Parent() {
        // Made without a parent of its own and left at the origin, so world positions below it can
        // be read as offsets from its centre.
        auto* parent = RectTransform::Create("Parent");
        parent->SetSizeDelta({400, 200});
        return parent;
    }
};

TEST_F(RectTransformTest, RectAndPositionFollowAnchorsPivotAndSize) {
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
        Rect rect;
        Vector2 local;
    };
    // The size is the parent's size times the anchor span, plus sizeDelta: 400 * 1 - 20 = 380 for
    // the inset case. The rect starts at minus pivot times size, here -190. The local position is
    // the anchor point plus the anchored position: (200, 100) + (-5, -5) = (195, 95) for the
    // top-right case. Between spread anchors the pivot picks the point, so pivot (0, 1) gives
    // (-200, 100).
    const Case cases[] = {
        {"centre", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {10, 20}, {50, 30}, {-25, -15, 50, 30}, {10, 20}},
        {"stretched, inset", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -10}, {-190, -95, 380, 190}, {0, 0}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {100, 50}, {-100, -50, 100, 50}, {195, 95}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 10}, {30, 30}, {0, 0, 30, 30}, {-190, -90}},
        {"stretched across, pivot low", {0, .5f}, {1, .5f}, {.5f, 0}, {0, 5}, {0, 40}, {-200, 0, 400, 40}, {0, 5}},
        {"stretched, pivot off-centre", {0, 0}, {1, 1}, {0, 1}, {0, 0}, {0, 0}, {0, -200, 400, 200}, {-200, 100}},
    };
    RectTransform* parent = Parent();
    for (const Case& c : cases) {
        auto* rt = RectTransform::Create(c.name, parent->GetTransform());
        rt->SetAnchorMin(c.anchorMin);
        rt->SetAnchorMax(c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.sizeDelta);
        rt->SetAnchoredPosition(c.anchored);
        ExpectRect(rt->GetRect(), c.rect.x, c.rect.y, c.rect.width, c.rect.height, c.name);
        // The Transform itself is up to date, without going through the RectTransform.
        Vector3 local = rt->GetTransform()->LocalPosition();
        ExpectVec2(Vector2(local.x, local.y), c.local.x, c.local.y, c.name);
    }
}

TEST_F(RectTransformTest, ChildrenFollowWhenTheParentChangesSize) {
    RectTransform* parent = Parent();
    auto* corner = RectTransform::Create("Corner", parent->GetTransform());
    corner->SetAnchorMin({1, 1});
    corner->SetAnchorMax({1, 1});
    corner->SetAnchoredPosition({-10, -10});
    auto* fill = RectTransform::Create("Fill", parent->GetTransform());
    fill->SetAnchorMin({0, 0});
    fill->SetAnchorMax({1, 1});
    fill->SetSizeDelta({0, 0});
    // Hangs from Fill, not from the parent, so the resize has to pass through a stretched
    // rectangle to reach it.
    auto* grandchild = RectTransform::Create("Grandchild", fill->GetTransform());
    grandchild->SetAnchorMin({0, 0});
    grandchild->SetAnchorMax({0, 0});
    grandchild->SetAnchoredPosition({0, 0});

    parent->SetSizeDelta({800, 600});
    // The parent's corner moves to (400, 300), and the offset of (-10, -10) is kept.
    ExpectVec3(corner->GetTransform()->LocalPosition(), 390, 290, 0, "corner");
    // Fill now spans the whole 800 x 600, so its bottom-left corner lies at (-400, -300).
    ExpectVec3(grandchild->GetTransform()->Position(), -400, -300, 0, "grandchild of a stretched child");
    ExpectRect(fill->GetRect(), -400, -300, 800, 600, "fill");
    // A parent's resize changes the local position but must leave the anchored position as it was
    // set.
    ExpectVec2(corner->AnchoredPosition(), -10, -10);
}

TEST_F(RectTransformTest, ADirectTransformMoveBecomesTheAnchoredPosition) {
    RectTransform* parent = Parent();
    auto* rt = RectTransform::Create("Child", parent->GetTransform());
    rt->SetAnchorMin({1, 1});
    rt->SetAnchorMax({1, 1});
    rt->SetAnchoredPosition({0, 0});
    rt->GetTransform()->SetLocalPosition(Vector3(150, 80, 7));
    // The anchor corner is at (200, 100) from the parent's centre, so a local position of (150,
    // 80) reads back as (-50, -20).
    ExpectVec2(rt->AnchoredPosition(), -50, -20);
    EXPECT_NEAR(rt->AnchoredPosition3D().z, 7, c_Eps);
    parent->SetSizeDelta({600, 400});  // the new offset from the corner is kept
    // The corner is now at (300, 200); adding (-50, -20) gives (250, 180), and z stays as it was
    // moved.
    ExpectVec3(rt->GetTransform()->LocalPosition(), 250, 180, 7);
}

TEST_F(RectTransformTest, OffsetsAndEdgeInsets) {
    RectTransform* parent = Parent();
    auto* rt = RectTransform::Create("Child", parent->GetTransform());
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    ExpectVec2(rt->OffsetMin(), 10, 20);
    ExpectVec2(rt->OffsetMax(), -30, -40);
    Rect r = rt->GetRect();
    // Offsets measure each edge from its own anchor: 400 - 10 - 30 = 360 across and 200 - 20 - 40
    // = 140 up.
    EXPECT_NEAR(r.width, 360, c_Eps);
    EXPECT_NEAR(r.height, 140, c_Eps);
    // Its lower-left corner in the parent is 10 and 20 in from the parent's.
    Vector3 lowerLeft = rt->GetWorldCorners()[0];
    ExpectVec3(lowerLeft, -190, -80, 0);

    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 15, 50);
    // The parent's top edge is at 100, so an inset of 15 puts the top at 85. The horizontal
    // placement at -190 must not change.
    ExpectVec3(rt->GetWorldCorners()[1], -190, 85, 0, "top-left after the top inset");
    EXPECT_NEAR(rt->GetRect().height, 50, c_Eps);

    // Asks for a final width, not a sizeDelta: with the anchors still stretched over 400, the
    // delta has to become -300.
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    EXPECT_NEAR(rt->GetRect().width, 100, c_Eps);
}

TEST_F(RectTransformTest, WorldCornersTurnAndScaleWithTheTransform) {
    RectTransform* parent = Parent();
    auto* rt = RectTransform::Create("Child", parent->GetTransform());
    rt->SetSizeDelta({40, 20});
    rt->SetAnchoredPosition({100, 0});
    rt->SetLocalEulerAngles(Vector3(0, 0, 90));
    rt->SetLocalScale(Vector3(2, 2, 1));
    auto c = rt->GetWorldCorners();
    // Local (-20, -10) scaled to (-40, -20), turned a quarter to (20, -40), moved by 100.
    ExpectVec3(c[0], 120, -40, 0, "bottom-left");
    // The opposite corner (20, 10) scales to (40, 20), turns to (-20, 40) and moves to (80, 40).
    ExpectVec3(c[2], 80, 40, 0, "top-right");
}

TEST_F(RectTransformTest, AnOverlayCanvasCoversTheScreenAtItsScaleFactor) {
    struct Case {
        const char* name;
        CanvasScaler::ScaleMode mode;
        CanvasScaler::ScreenMatchMode match;
        float matchWeight;
        Vector2 reference;
        float constant;
        float expected;
    };
    using M = CanvasScaler::ScreenMatchMode;
    using S = CanvasScaler::ScaleMode;
    // The screen is 1000 x 2000.
    const Case cases[] = {
        {"constant", S::ConstantPixelSize, M::MatchWidthOrHeight, 0, {}, 1.5f, 1.5f},
        {"half the reference", S::ScaleWithScreenSize, M::MatchWidthOrHeight, 0, {500, 1000}, 1, 2.0f},
        {"match width", S::ScaleWithScreenSize, M::MatchWidthOrHeight, 0, {1000, 1000}, 1, 1.0f},
        {"match height", S::ScaleWithScreenSize, M::MatchWidthOrHeight, 1, {1000, 1000}, 1, 2.0f},
        {"half and half", S::ScaleWithScreenSize, M::MatchWidthOrHeight, 0.5f, {1000, 1000}, 1, std::sqrt(2.0f)},
        {"expand", S::ScaleWithScreenSize, M::Expand, 0, {1000, 1000}, 1, 1.0f},
        {"shrink", S::ScaleWithScreenSize, M::Shrink, 0, {1000, 1000}, 1, 2.0f},
    };
    for (const Case& c : cases) {
        Canvas* canvas = MakeCanvas(c.name);
        auto* scaler = canvas->GetGameObject()->AddComponent<CanvasScaler>();
        // These are plain fields, set after the scaler was added, so the canvas has to pick them
        // up when the scale is read.
        scaler->m_UiScaleMode = c.mode;
        scaler->m_ScreenMatchMode = c.match;
        scaler->m_MatchWidthOrHeight = c.matchWeight;
        scaler->m_ReferenceResolution = c.reference;
        scaler->m_ScaleFactor = c.constant;
        EXPECT_NEAR(canvas->ScaleFactor(), c.expected, c_Eps) << c.name;
        RectTransform* rt = canvas->GetRectTransform();
        Rect r = rt->GetRect();
        // The canvas measures itself in its own units, the screen size divided by the scale: at
        // scale 2 it is 500 x 1000.
        EXPECT_NEAR(r.width, 1000 / c.expected, 0.01f) << c.name;
        EXPECT_NEAR(r.height, 2000 / c.expected, 0.01f) << c.name;
        auto corners = rt->GetWorldCorners();
        // World corners stay in pixels and cover the screen exactly, whatever the scale.
        ExpectVec3(corners[0], 0, 0, 0, c.name);
        ExpectVec3(corners[2], 1000, 2000, 0, c.name);
    }
}

TEST_F(RectTransformTest, AScreenChangeReachesTheCanvasAtTheNextRead) {
    Canvas* canvas = MakeCanvas("Canvas");
    auto* scaler = canvas->GetGameObject()->AddComponent<CanvasScaler>();
    scaler->m_UiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->m_ReferenceResolution = {500, 1000};
    auto* corner = RectTransform::Create("Corner", canvas->GetTransform());
    corner->SetAnchorMin({1, 1});
    corner->SetAnchorMax({1, 1});
    corner->SetAnchoredPosition({-50, -50});
    // The scale is 1000 / 500 = 2, so 50 units in from the corner are 100 pixels.
    ExpectVec3(corner->Position(), 900, 1900, 0);
    engine::Screen::SetResolution(2000, 1000);  // turned to landscape: scale 4 on the width
    // At scale 4 the same 50 units are 200 pixels, taken off the new corner at (2000, 1000).
    ExpectVec3(corner->Position(), 1800, 800, 0);
}

TEST_F(RectTransformTest, AScalerAddedOrRemovedAfterAReadSetsTheScale) {
    Canvas* canvas = MakeCanvas("Canvas");
    canvas->SetScaleFactor(1.5f);
    // Reading the scale before the scaler exists makes sure that an answer from this moment is not
    // kept once one is added.
    EXPECT_NEAR(canvas->ScaleFactor(), 1.5f, c_Eps);  // no scaler yet
    auto* scaler = canvas->GetGameObject()->AddComponent<CanvasScaler>();
    scaler->m_ScaleFactor = 2.0f;
    EXPECT_NEAR(canvas->ScaleFactor(), 2.0f, c_Eps);
    EXPECT_NEAR(canvas->GetRectTransform()->GetRect().width, 500.0f, 0.01f);
    engine::Object::Destroy(scaler);
    // The destroyed scaler is still in the object's list until the next step, so the canvas has to
    // pass over it. The canvas's own 1.5 must have survived the time the scaler was in charge.
    EXPECT_NEAR(canvas->ScaleFactor(), 1.5f, c_Eps);
    Rt().Step(1.0 / 60.0);  // the destroyed scaler leaves the object's list
    EXPECT_NEAR(canvas->ScaleFactor(), 1.5f, c_Eps);
    auto* another = canvas->GetGameObject()->AddComponent<CanvasScaler>();
    another->m_ScaleFactor = 4.0f;
    EXPECT_NEAR(canvas->ScaleFactor(), 4.0f, c_Eps);
}

TEST_F(RectTransformTest, ACameraCanvasFillsTheCameraViewAtItsPlaneDistance) {
    auto* camera = enginetest::MakeOrthoCamera();
    Canvas* canvas = MakeCanvas("Canvas");
    canvas->SetRenderMode(engine::UI::RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(camera);
    // Ten units in front of a camera at z = -10 puts the canvas on the plane z = 0.
    canvas->SetPlaneDistance(10);
    auto corners = canvas->GetRectTransform()->GetWorldCorners();
    // The camera shows 2.5 units left and right, 5 up and down, from z = -10.
    ExpectVec3(corners[0], -2.5f, -5, 0);
    ExpectVec3(corners[2], 2.5f, 5, 0);
    EXPECT_EQ(canvas->EventCamera(), camera);
}

TEST_F(RectTransformTest, ScreenPointToLocalPointAtAnchorsAndCanvasScales) {
    struct Case {
        const char* name;
        float scale;
        Vector2 anchor, pivot, anchored;
        Vector2 screen;
        Vector2 local;
        bool inside;
    };
    // Screen 1000 x 2000; each child is 200 x 100.
    const Case cases[] = {
        {"centre, scale 1", 1, {.5f, .5f}, {.5f, .5f}, {0, 0}, {550, 1020}, {50, 20}, true},
        {"centre, scale 2", 2, {.5f, .5f}, {.5f, .5f}, {0, 0}, {550, 1020}, {25, 10}, true},
        {"top-left, scale 2", 2, {0, 1}, {0, 1}, {20, -30}, {60, 1920}, {10, -10}, true},
        {"bottom-right, scale 1", 1, {1, 0}, {1, 0}, {-10, 10}, {980, 30}, {-10, 20}, true},
        {"off-centre, scale 0.5", 0.5f, {.5f, .5f}, {.5f, .5f}, {100, -200}, {560, 880}, {20, -40}, true},
        {"outside, scale 2", 2, {.5f, .5f}, {.5f, .5f}, {0, 0}, {750, 1000}, {125, 0}, false},
    };
    for (const Case& c : cases) {
        Canvas* canvas = MakeCanvas(c.name);
        canvas->SetScaleFactor(c.scale);
        auto* rt = RectTransform::Create("Child", canvas->GetTransform());
        rt->SetAnchorMin(c.anchor);
        rt->SetAnchorMax(c.anchor);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta({200, 100});
        rt->SetAnchoredPosition(c.anchored);
        Vector2 local;
        // True means that the point could be placed on the rectangle's plane, not that it lies
        // inside, so the outside case succeeds here as well. The null camera fits an overlay
        // canvas, whose world units are pixels.
        ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, c.screen, nullptr, local)) << c.name;
        ExpectVec2(local, c.local.x, c.local.y, c.name);
        EXPECT_EQ(RectTransformUtility::RectangleContainsScreenPoint(rt, c.screen, nullptr), c.inside) << c.name;
        // The canvases pile up in one runtime, so each is switched off before the next is made.
        canvas->GetGameObject()->SetActive(false);
    }
}

TEST_F(RectTransformTest, ScreenPointsThroughACameraAndBack) {
    auto* camera = enginetest::MakeOrthoCamera();
    Canvas* canvas = MakeCanvas("World");
    canvas->SetRenderMode(engine::UI::RenderMode::WorldSpace);
    canvas->SetWorldCamera(camera);
    RectTransform* rt = canvas->GetRectTransform();
    rt->SetSizeDelta({200, 100});
    rt->SetLocalScale(Vector3(0.01f, 0.01f, 0.01f));  // 2 x 1 world units
    rt->GetTransform()->SetPosition(Vector3(1, 2, 0));

    // World (1.5, 2.25) is screen (800, 1450): 1.5 / 2.5 * 500 + 500 and 2.25 / 5 * 1000 + 1000.
    Vector2 screen = RectTransformUtility::WorldToScreenPoint(camera, Vector3(1.5f, 2.25f, 0));
    ExpectVec2(screen, 800, 1450);
    Vector2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, screen, camera, local));
    // The point is (0.5, 0.25) world units from the canvas's centre at (1, 2), and dividing by the
    // scale of 0.01 gives (50, 25).
    ExpectVec2(local, 50, 25);
    // Without a camera, x and y pass through as pixels and z is dropped.
    ExpectVec2(RectTransformUtility::WorldToScreenPoint(nullptr, Vector3(3, 4, 5)), 3, 4);

    rt->SetLocalEulerAngles(Vector3(0, 90, 0));  // edge-on to the camera
    // The view ray now runs parallel to the rectangle's plane, so there is no point to return and
    // the call reports failure.
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, screen, camera, local));
}

}  // namespace
