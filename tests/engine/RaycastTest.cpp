#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/UI/Canvas.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/EventSystem.h"
#include "engine/UI/GraphicRaycaster.h"
#include "engine/UI/PointerEventData.h"
#include "support/engine/UIFixture.h"

using engine::Vector2;
using engine::UI::Canvas;
using engine::UI::CanvasGroup;
using engine::UI::EventSystem;
using engine::UI::Image;
using engine::UI::PointerEventData;
using engine::UI::RaycastResult;

namespace {

class RaycastTest : public enginetest::UITest {
protected:
    // Names of what lies under a screen point, topmost first.
    std::vector<std::string> Hits(Vector2 point) {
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
};

TEST_F(RaycastTest, LaterSiblingsAndChildrenAreOnTop) {
    Canvas* canvas = MakeCanvas("HUD");
    Image* back = MakeImage(canvas, "Back", {0, 0}, {400, 400});
    MakeImage(back, "BackIcon", {0, 0}, {50, 50});
    MakeImage(canvas, "Front", {0, 0}, {200, 200});
    EXPECT_EQ(Hits(centre), (Names{"Front", "BackIcon", "Back"}));
    EXPECT_EQ(Hits({500 + 150, 1000}), (Names{"Back"}));
    EXPECT_EQ(Hits({10, 10}), Names{});
    back->GetTransform()->SetAsLastSibling();
    EXPECT_EQ(Hits(centre), (Names{"BackIcon", "Back", "Front"}));
}

TEST_F(RaycastTest, CanvasSortingOrderComesBeforeCreationOrder) {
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
    nestedCanvas->SetOverrideSorting(true);
    nestedCanvas->SetSortingOrder(9);
    nested->GetGameObject()->AddComponent<engine::UI::GraphicRaycaster>();
    MakeImage(nestedCanvas, "Popup", {0, 0}, {100, 100});
    EXPECT_EQ(Hits(centre), (Names{"Popup", "OnHigh", "OnLowToo", "OnLow"}));
}

TEST_F(RaycastTest, WhatHidesAGraphicFromPointers) {
    struct Case {
        const char* name;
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
             f->GetGameObject()->AddComponent<CanvasGroup>()->SetIgnoreParentGroups(true);
         },
         {"Front", "Back"}},
    };
    for (const Case& c : cases) {
        Shutdown();
        m_runtime = std::make_unique<engine::Runtime>();
        engine::GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        Canvas* canvas = MakeCanvas("HUD");
        MakeImage(canvas, "Back", {0, 0}, {400, 400});
        auto* panel = engine::UI::RectTransform::Create("Panel", canvas->GetTransform());
        Image* front = MakeImage(panel, "Front", {0, 0}, {200, 200});
        c.apply(front, panel->GetGameObject());
        EXPECT_EQ(Hits(centre), c.expected) << c.name;
    }
}

TEST_F(RaycastTest, ADisabledCanvasOrRaycasterFindsNothing) {
    Canvas* canvas = MakeCanvas("HUD");
    MakeImage(canvas, "Image", {0, 0}, {100, 100});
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
    Canvas* overlay = MakeCanvas("Overlay", -5);
    MakeImage(overlay, "Over", {0, 0}, {100, 100});

    PointerEventData data(EventSystem::Current());
    data.position = centre;
    std::vector<RaycastResult> results;
    EventSystem::Current()->RaycastAll(data, results);
    ASSERT_EQ(results.size(), 2u);
    // An overlay is above a camera canvas whatever its sorting order.
    EXPECT_EQ(results[0].gameObject->Name(), "Over");
    EXPECT_EQ(results[1].gameObject->Name(), "Image");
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
    camera->GetGameObject()->SetTag("MainCamera");
    EXPECT_EQ(canvas->EventCamera(), camera);
    EXPECT_EQ(Hits(centre), Names{"Button"});
    EXPECT_EQ(Hits({500 + 150, 1000}), Names{}) << "the widget spans 100 pixels each side of the centre";
}

TEST_F(RaycastTest, IsPointerOverGameObjectFollowsTheFinger) {
    Canvas* canvas = MakeCanvas("HUD");
    MakeImage(canvas, "Image", {0, 0}, {100, 100});
    EventSystem* events = EventSystem::Current();
    script->TouchDown(centre).DragTo({10, 10}, 1).TouchUp();
    Rt().Step();
    EXPECT_TRUE(events->IsPointerOverGameObject(0));
    EXPECT_TRUE(events->IsPointerOverGameObject());
    EXPECT_FALSE(events->IsPointerOverGameObject(-1));
    Rt().Step();
    EXPECT_FALSE(events->IsPointerOverGameObject(0));
    Rt().Step();
    EXPECT_EQ(events->GetPointerData(0), nullptr);  // a lifted finger is forgotten
}

}  // namespace
