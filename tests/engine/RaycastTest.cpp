/*
 * Checks which UI graphics a screen point hits and in which order, going through the current
 * EventSystem as real pointers do. Most tests build canvases and images with the fixture's
 * helpers, call Hits for the names under a point and compare the whole list, topmost first. Two
 * table tests rebuild the runtime for each case, and one of them raycasts before and after a
 * change to catch stale layout or graphic lists. The screen is 1000 x 2000 pixels, so an image
 * placed at {0, 0} on an overlay canvas is centred on (500, 1000).
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/UI/Canvas.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/EventSystem.h"
#include "engine/UI/GraphicRaycaster.h"
#include "engine/UI/PointerEventData.h"
#include "support/engine/UIFixture.h"

using engine::Object;
using engine::Vector2;
using engine::UI::Canvas;
using engine::UI::CanvasGroup;
using engine::UI::EventSystem;
using engine::UI::Image;
using engine::UI::PointerEventData;
using engine::UI::RaycastResult;

namespace {

// Adds name-based raycasting to the UI fixture. AddImage is public so that the functions in the
// case tables, which receive the fixture as a plain reference, can call it.
class RaycastTest : public enginetest::UITest {
protected:
    // Names of what lies under a screen point, topmost first.
    std::vector<std::string> Hits(Vector2 point) {
        // The pointer data is made by hand, so a raycast here needs no scripted touch and no step
        // of the runtime.
        PointerEventData data(EventSystem::Current());
        data.position = point;
        std::vector<RaycastResult> results;
        EventSystem::Current()->RaycastAll(data, results);
        std::vector<std::string> names;
        for (auto& r : results) names.push_back(r.gameObject->Name());
        return names;
    }
    using Names = std::vector<std::string>;
    const Vector2 centre{500, 1000};

public:
    Image* AddImage(engine::Component* parent, const std::string& name, Vector2 position, Vector2 size) {
        return MakeImage(parent, name, position, size);
    }
};

TEST_F(RaycastTest, LaterSiblingsAndChildrenAreOnTop) {
    Canvas* canvas = MakeCanvas("HUD");
    Image* back = MakeImage(canvas, "Back", {0, 0}, {400, 400});
    MakeImage(back, "BackIcon", {0, 0}, {50, 50});
    MakeImage(canvas, "Front", {0, 0}, {200, 200});
    // Front is a later sibling of Back and so covers Back's whole subtree, while BackIcon, as a
    // child, covers only its own parent.
    EXPECT_EQ(Hits(centre), (Names{"Front", "BackIcon", "Back"}));
    // Back spans x 300 to 700 and Front 400 to 600, so x = 650 touches Back alone.
    EXPECT_EQ(Hits({500 + 150, 1000}), (Names{"Back"}));
    EXPECT_EQ(Hits({10, 10}), Names{});
    // Moving Back to the end takes its child along, so both now lie over Front.
    back->GetTransform()->SetAsLastSibling();
    EXPECT_EQ(Hits(centre), (Names{"BackIcon", "Back", "Front"}));
}

TEST_F(RaycastTest, CanvasSortingOrderComesBeforeCreationOrder) {
    // The canvas with the highest order is made first, so an order based on creation alone would
    // put it at the bottom.
    Canvas* high = MakeCanvas("High", 5);
    MakeImage(high, "OnHigh", {0, 0}, {100, 100});
    Canvas* low = MakeCanvas("Low", 0);
    MakeImage(low, "OnLow", {0, 0}, {100, 100});
    Canvas* lowToo = MakeCanvas("LowToo", 0);
    MakeImage(lowToo, "OnLowToo", {0, 0}, {100, 100});
    // Equal sorting: the later canvas is drawn over the earlier one.
    EXPECT_EQ(Hits(centre), (Names{"OnHigh", "OnLowToo", "OnLow"}));

    // A nested canvas that overrides the sorting, with its own raycaster, goes above.
    auto* nested = engine::UI::RectTransform::Create("Nested", low->GetTransform());
    auto* nestedCanvas = nested->GetGameObject()->AddComponent<Canvas>();
    // The override makes the nested canvas sort by its own 9 instead of with Low at 0, which lifts
    // Popup over High at 5.
    nestedCanvas->SetOverrideSorting(true);
    nestedCanvas->SetSortingOrder(9);
    nested->GetGameObject()->AddComponent<engine::UI::GraphicRaycaster>();
    MakeImage(nestedCanvas, "Popup", {0, 0}, {100, 100});
    EXPECT_EQ(Hits(centre), (Names{"Popup", "OnHigh", "OnLowToo", "OnLow"}));
}

TEST_F(RaycastTest, WhatHidesAGraphicFromPointers) {
    struct Case {
        const char* name;
        // The table's lambdas capture nothing, so they convert to plain function pointers and get
        // the objects to change as arguments.
        void (*apply)(Image* front, engine::GameObject* panel);
        Names expected;
    };
    const Case cases[] = {
        {"nothing", [](Image*, engine::GameObject*) {}, {"Front", "Back"}},
        {"not a raycast target", [](Image* f, engine::GameObject*) { f->SetRaycastTarget(false); }, {"Back"}},
        {"disabled graphic", [](Image* f, engine::GameObject*) { f->SetEnabled(false); }, {"Back"}},
        {"inactive parent", [](Image*, engine::GameObject* p) { p->SetActive(false); }, {"Back"}},
        {"group letting pointers through",
         [](Image*, engine::GameObject* p) { p->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); },
         {"Back"}},
        {"disabled group has no effect",
         [](Image*, engine::GameObject* p) {
             auto* g = p->AddComponent<CanvasGroup>();
             g->SetBlocksRaycasts(false);
             // Only the disabled state differs from the case before: the group still says that it
             // does not block, but no longer counts.
             g->SetEnabled(false);
         },
         {"Front", "Back"}},
        {"transparent group still blocks",
         [](Image*, engine::GameObject* p) { p->AddComponent<CanvasGroup>()->SetAlpha(0); },
         {"Front", "Back"}},
        {"non-interactable group still blocks",
         [](Image*, engine::GameObject* p) { p->AddComponent<CanvasGroup>()->SetInteractable(false); },
         {"Front", "Back"}},
        {"inner group ignoring the parent's",
         [](Image* f, engine::GameObject* p) {
             p->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
             // Front's own group blocks by default, and ignoring parent groups cuts it off from
             // the panel's setting.
             f->GetGameObject()->AddComponent<CanvasGroup>()->SetIgnoreParentGroups(true);
         },
         {"Front", "Back"}},
    };
    for (const Case& c : cases) {
        // Every case starts in a new runtime so that no change leaks into the next. The
        // EventSystem goes with the old runtime and has to be made again, as Hits works through
        // EventSystem::Current().
        Shutdown();
        m_runtime = std::make_unique<engine::Runtime>();
        engine::GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        Canvas* canvas = MakeCanvas("HUD");
        MakeImage(canvas, "Back", {0, 0}, {400, 400});
        // Front sits under Panel while Back hangs directly from the canvas, so a change to the
        // panel can take away Front but must leave Back.
        auto* panel = engine::UI::RectTransform::Create("Panel", canvas->GetTransform());
        Image* front = MakeImage(panel, "Front", {0, 0}, {200, 200});
        c.apply(front, panel->GetGameObject());
        EXPECT_EQ(Hits(centre), c.expected) << c.name;
    }
}

// A raycast keeps the canvas's layout and its list of graphics between pointers: each change
// made after a first raycast must show in the next one.
TEST_F(RaycastTest, WhatChangesAfterARaycastShowsInTheNext) {
    struct Case {
        const char* name;
        // The fixture is passed in for the cases that add images; the others leave the parameters
        // they don't need unnamed.
        void (*apply)(RaycastTest& test, Canvas* canvas, Image* front, engine::UI::RectTransform* panel);
        Vector2 point;
        Names expected;
    };
    using engine::UI::RectTransform;
    using engine::Vector3;
    // 300 pixels right of the centre, which is outside Back (x 300 to 700) and Front (400 to 600),
    // so a hit here can only come from the change.
    const Vector2 right{500 + 300, 1000};
    const Case cases[] = {
        {"nothing", [](RaycastTest&, Canvas*, Image*, RectTransform*) {}, right, {}},
        {"the graphic's Transform moved directly",
         [](RaycastTest&, Canvas*, Image* f, RectTransform*) { f->GetTransform()->SetLocalPosition(Vector3(300, 0, 0)); },
         right, {"Front"}},
        {"the panel's Transform moved directly",
         [](RaycastTest&, Canvas*, Image*, RectTransform* p) { p->GetTransform()->SetLocalPosition(Vector3(300, 0, 0)); },
         right, {"Front"}},
        {"the graphic's world position set",
         [](RaycastTest&, Canvas*, Image* f, RectTransform*) { f->GetTransform()->SetPosition(Vector3(800, 1000, 0)); },
         right, {"Front"}},
        {"the graphic resized", [](RaycastTest&, Canvas*, Image* f, RectTransform*) {
             // A width of 700 around the centre reaches from x = 150 to 850 and so covers 800.
             f->GetComponent<RectTransform>()->SetSizeDelta({700, 200});
         }, right, {"Front"}},
        {"the panel re-anchored to the right edge", [](RaycastTest&, Canvas*, Image*, RectTransform* p) {
             p->SetAnchorMin({1, 0.5f});
             p->SetAnchorMax({1, 0.5f});
             // The right edge is at x = 1000, so -200 puts the panel, and Front with it, at 800.
             p->SetAnchoredPosition({-200, 0});
         }, right, {"Front"}},
        {"the graphic scaled by its Transform",
         [](RaycastTest&, Canvas*, Image* f, RectTransform*) { f->GetTransform()->SetLocalScale(Vector3(4, 1, 1)); },
         right, {"Front"}},
        {"the graphic moved under a panel to the right", [](RaycastTest& t, Canvas* c, Image* f, RectTransform*) {
             Image* side = t.AddImage(c, "Side", {300, 300}, {10, 10});
             // Passing false keeps the local placement rather than the world position, so Front
             // jumps to Side's centre at (800, 1300). As a child it lies over Side.
             f->GetTransform()->SetParent(side->GetTransform(), false);
         }, {500 + 300, 1000 + 300}, {"Front", "Side"}},
        {"an image added", [](RaycastTest& t, Canvas* c, Image*, RectTransform*) {
             t.AddImage(c, "Late", {300, 0}, {100, 100});
         }, right, {"Late"}},
        {"the graphic deactivated", [](RaycastTest&, Canvas*, Image* f, RectTransform*) { f->GetGameObject()->SetActive(false); },
         {500, 1000}, {"Back"}},
        {"the graphic disabled", [](RaycastTest&, Canvas*, Image* f, RectTransform*) { f->SetEnabled(false); },
         {500, 1000}, {"Back"}},
        {"the graphic destroyed", [](RaycastTest&, Canvas*, Image* f, RectTransform*) { Object::Destroy(f); },
         {500, 1000}, {"Back"}},
        {"the panel destroyed", [](RaycastTest&, Canvas*, Image*, RectTransform* p) { Object::Destroy(p->GetGameObject()); },
         {500, 1000}, {"Back"}},
        {"the panel given its own disabled canvas", [](RaycastTest&, Canvas*, Image*, RectTransform* p) {
             // A canvas on the panel takes over the graphics below it, and being disabled it hides
             // Front but not Back.
             p->GetGameObject()->AddComponent<Canvas>()->SetEnabled(false);
         }, {500, 1000}, {"Back"}},
        {"a wider screen", [](RaycastTest&, Canvas*, Image*, RectTransform* p) {
             p->SetAnchorMin({1, 0.5f});
             p->SetAnchorMax({1, 0.5f});
             // With the panel anchored to the right edge, Front is centred on x = 1600 and spans
             // 1500 to 1700. Back, centred on 800, ends at 1000, so x = 1590 finds Front alone.
             engine::Screen::SetResolution(1600, 2000);
         }, {1600 - 10, 1000}, {"Front"}},
    };
    for (const Case& c : cases) {
        Shutdown();
        // Puts the size back before the runtime is made, since a case may have widened the screen.
        engine::Screen::SetResolution(1000, 2000);
        m_runtime = std::make_unique<engine::Runtime>();
        engine::GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        Canvas* canvas = MakeCanvas("HUD");
        MakeImage(canvas, "Back", {0, 0}, {400, 400});
        auto* panel = engine::UI::RectTransform::Create("Panel", canvas->GetTransform());
        Image* front = MakeImage(panel, "Front", {0, 0}, {200, 200});
        // These two raycasts are what fills the kept layout and graphic list. Without them the
        // change would be part of the first layout and the case would prove nothing.
        ASSERT_EQ(Hits(centre), (Names{"Front", "Back"})) << c.name;
        ASSERT_EQ(Hits(right), Names{}) << c.name;
        c.apply(*this, canvas, front, panel);
        // No step runs between the change and this raycast, so even a destroyed object must be
        // gone from the results at once.
        EXPECT_EQ(Hits(c.point), c.expected) << c.name;
    }
}

// A raycast brings every rectangle of its canvas up to date, so a Transform moved directly
// has its move taken over as its anchored position right then; a later resize of its parent
// carries it along from there.
TEST_F(RaycastTest, ARaycastTakesOverATransformMovedDirectly) {
    Canvas* canvas = MakeCanvas("HUD");
    auto* panel = engine::UI::RectTransform::Create("Panel", canvas->GetTransform());
    panel->SetSizeDelta({200, 200});
    Image* corner = MakeImage(panel, "Corner", {0, 0}, {20, 20});
    auto* rect = corner->GetComponent<engine::UI::RectTransform>();
    rect->SetAnchorMin({1, 1});
    rect->SetAnchorMax({1, 1});
    // The panel spans 400 to 600 by 900 to 1100, so its top-right corner, where the image is
    // anchored, is at (600, 1100). The panel has no graphic and is not hit itself.
    ASSERT_EQ(Hits({500 + 100, 1000 + 100}), Names{"Corner"});
    for (int i = 0; i < 2; ++i) ASSERT_EQ(Hits(centre), Names{});  // nothing to take over here

    // Measured from the panel's centre: the anchor corner is at (100, 100), so this is an offset
    // of (50, 0) from it.
    corner->GetTransform()->SetLocalPosition(engine::Vector3(150, 100, 0));
    EXPECT_EQ(Hits({500 + 150, 1000 + 100}), Names{"Corner"});
    panel->SetSizeDelta({400, 400});
    // The grown panel has its corner at (200, 200) from the centre, and adding the kept (50, 0)
    // gives (250, 200).
    EXPECT_EQ(Hits({500 + 250, 1000 + 200}), Names{"Corner"}) << "50 right of the grown panel's corner";
    EXPECT_EQ(rect->AnchoredPosition(), Vector2(50, 0));
}

TEST_F(RaycastTest, ADisabledCanvasOrRaycasterFindsNothing) {
    Canvas* canvas = MakeCanvas("HUD");
    MakeImage(canvas, "Image", {0, 0}, {100, 100});
    // Relies on MakeCanvas having put a raycaster on the canvas. The raycaster and the canvas are
    // switched off one at a time, so each is shown to be enough by itself.
    auto* raycaster = canvas->GetComponent<engine::UI::GraphicRaycaster>();
    raycaster->SetEnabled(false);
    EXPECT_EQ(Hits(centre), Names{});
    raycaster->SetEnabled(true);
    canvas->SetEnabled(false);
    EXPECT_EQ(Hits(centre), Names{});
    canvas->SetEnabled(true);
    EXPECT_EQ(Hits(centre), Names{"Image"});

    // A nested canvas without a raycaster of its own is raycast by its root's; when it is
    // disabled its graphics are not drawn, so not hit.
    auto* nested = engine::UI::RectTransform::Create("Nested", canvas->GetTransform());
    auto* nestedCanvas = nested->GetGameObject()->AddComponent<Canvas>();
    MakeImage(nestedCanvas, "Inner", {0, 0}, {50, 50});
    // Nested was added after Image, so its content lies on top, just as for plain siblings.
    EXPECT_EQ(Hits(centre), (Names{"Inner", "Image"}));
    nestedCanvas->SetEnabled(false);
    EXPECT_EQ(Hits(centre), Names{"Image"});
}

TEST_F(RaycastTest, TheResultsOfACameraCanvasCarryItsCameraAndDistance) {
    auto* camera = enginetest::MakeOrthoCamera();
    Canvas* canvas = MakeCanvas("World");
    canvas->SetRenderMode(engine::UI::RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(camera);
    canvas->SetPlaneDistance(4);
    MakeImage(canvas, "Image", {0, 0}, {100, 100});
    // The order of -5 is below the camera canvas's, so sorting by number alone would put this
    // canvas underneath.
    Canvas* overlay = MakeCanvas("Overlay", -5);
    MakeImage(overlay, "Over", {0, 0}, {100, 100});

    // Calls RaycastAll directly because Hits keeps only the names, and the distance and module are
    // needed here.
    PointerEventData data(EventSystem::Current());
    data.position = centre;
    std::vector<RaycastResult> results;
    EventSystem::Current()->RaycastAll(data, results);
    // Stops the test on a wrong count, since the lines below index into the results.
    ASSERT_EQ(results.size(), 2u);
    // An overlay is above a camera canvas whatever its sorting order.
    EXPECT_EQ(results[0].gameObject->Name(), "Over");
    EXPECT_EQ(results[1].gameObject->Name(), "Image");
    // The distance is the plane distance set above.
    EXPECT_NEAR(results[1].distance, 4.0f, 1e-3f);
    EXPECT_EQ(results[1].module->EventCamera(), camera);
}

TEST_F(RaycastTest, AWorldCanvasWithoutACameraIsSeenThroughTheMainCamera) {
    Canvas* canvas = MakeCanvas("Widget");
    canvas->SetRenderMode(engine::UI::RenderMode::WorldSpace);
    auto* rt = canvas->GetRectTransform();
    rt->SetSizeDelta({100, 100});
    rt->SetLocalScale(engine::Vector3(0.01f, 0.01f, 0.01f));  // 1 x 1 world units at the origin
    MakeImage(canvas, "Button", {0, 0}, {100, 100});
    EXPECT_EQ(canvas->EventCamera(), nullptr);
    EXPECT_EQ(Hits(centre), Names{}) << "no camera sees it yet";
    engine::Camera* camera = enginetest::MakeOrthoCamera();
    // The canvas was given no camera, so the tag is what lets it find this one.
    camera->GetGameObject()->SetTag("MainCamera");
    EXPECT_EQ(canvas->EventCamera(), camera);
    EXPECT_EQ(Hits(centre), Names{"Button"});
    // The camera shows 5 units across 1000 pixels, or 200 pixels per unit, so the widget covers x
    // 400 to 600 and 650 misses it.
    EXPECT_EQ(Hits({500 + 150, 1000}), Names{}) << "the widget spans 100 pixels each side of the centre";
}

TEST_F(RaycastTest, IsPointerOverGameObjectFollowsTheFinger) {
    Canvas* canvas = MakeCanvas("HUD");
    MakeImage(canvas, "Image", {0, 0}, {100, 100});
    EventSystem* events = EventSystem::Current();
    // Only queues the gesture; the steps below play it. The first finds the finger on the image
    // and the second finds it at (10, 10), away from it.
    script->TouchDown(centre).DragTo({10, 10}, 1).TouchUp();
    Rt().Step();
    EXPECT_TRUE(events->IsPointerOverGameObject(0));
    EXPECT_TRUE(events->IsPointerOverGameObject());
    // The finger has id 0, so asking for another pointer's id must not report its hit.
    EXPECT_FALSE(events->IsPointerOverGameObject(-1));
    Rt().Step();
    EXPECT_FALSE(events->IsPointerOverGameObject(0));
    Rt().Step();
    EXPECT_EQ(events->GetPointerData(0), nullptr);  // a lifted finger is forgotten
}

}  // namespace
