/*
 * Checks the JSON dump of canvas trees, the lookup of UI objects by path or name, and the
 * registration of UI components. The first tests build small canvases in code through the shared
 * fixture and compare what the inspector says about them. The last one needs no fixture, since it
 * asks the component registry directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ComponentRegistry.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/Text.h"
#include "engine/UI/UIInspector.h"
#include "support/engine/UIFixture.h"

using engine::UI::UIInspector;

namespace {

class UIInspectorTest : public enginetest::UITest {};

// Every value checked here is either read from the object or worked out from its parents, so the
// panel gets a group whose alpha and interactable flag must show up on the button below it.
TEST_F(UIInspectorTest, TheDumpDescribesTheActiveTree) {
    auto* canvas = MakeCanvas("HUD", 3);
    auto* panel = engine::UI::RectTransform::Create("Panel", canvas->GetTransform());
    panel->SetSizeDelta({1000, 2000});
    auto* group = panel->GetGameObject()->AddComponent<engine::UI::CanvasGroup>();
    group->SetAlpha(0.5f);
    group->SetInteractable(false);
    int clicks = 0;
    auto* button = MakeButton(panel, "Buy", {0, -900}, {200, 100}, &clicks);
    button->GetComponent<engine::UI::Image>()->SetColor(engine::Color(1, 0, 0, 0.8f));
    MakeImage(panel, "Hidden", {0, 0}, {10, 10})->GetGameObject()->SetActive(false);

    auto dump = UIInspector::Dump();
    ASSERT_EQ(dump["canvases"].size(), 1u);
    const auto& hud = dump["canvases"][0];
    EXPECT_EQ(hud["name"], "HUD");
    EXPECT_EQ(hud["sortingOrder"], 3);
    EXPECT_EQ(hud["components"], (nlohmann::json{"RectTransform", "Canvas", "GraphicRaycaster"}));
    EXPECT_EQ(hud["rect"], (nlohmann::json{0, 0, 1000, 2000}));
    const auto& panelNode = hud["children"][0];
    ASSERT_EQ(panelNode["children"].size(), 1u) << "inactive objects are left out";
    const auto& buy = panelNode["children"][0];
    EXPECT_EQ(buy["name"], "Buy");
    // The group's 0.5 times the image's own 0.8.
    EXPECT_FLOAT_EQ(buy["alpha"].get<float>(), 0.4f);
    // The button itself was never disabled; the flag comes from the group on its parent.
    EXPECT_EQ(buy["interactable"], false);
    // The offset is from the middle of the screen, so the button's centre is at (500, 1000 - 900)
    // = (500, 100). Taking off half of 200 x 100 gives the corner (400, 50).
    EXPECT_EQ(buy["rect"], (nlohmann::json{400, 50, 200, 100}));
    EXPECT_EQ(buy["components"], (nlohmann::json{"RectTransform", "Image", "Button"}));
    EXPECT_EQ(buy["sprite"], nullptr);

    // With true, inactive objects are kept and marked, so the hidden image appears as the second
    // child.
    auto all = UIInspector::Dump(true);
    EXPECT_EQ(all["canvases"][0]["children"][0]["children"].size(), 2u);
    EXPECT_EQ(all["canvases"][0]["children"][0]["children"][1]["active"], false);
    EXPECT_NE(UIInspector::UIDump().find("\"name\": \"Buy\""), std::string::npos);
}

// Two canvases each hold a "Close", so a bare name is ambiguous and a path is not.
TEST_F(UIInspectorTest, FindByPathAndByName) {
    auto* hud = MakeCanvas("HUD");
    auto* shop = MakeCanvas("Shop");
    MakeImage(hud, "Close", {0, 0}, {10, 10})->GetGameObject()->SetActive(false);
    auto* shopClose = MakeImage(shop, "Close", {0, 0}, {10, 10});
    auto* deep = MakeImage(shopClose, "Label", {0, 0}, {10, 10});

    EXPECT_EQ(UIInspector::Find("Shop/Close/Label"), deep->GetGameObject());
    EXPECT_EQ(UIInspector::Find("HUD/Close")->Name(), "Close");
    EXPECT_FALSE(UIInspector::Find("HUD/Close")->ActiveSelf()) << "a path finds inactive objects too";
    EXPECT_EQ(UIInspector::Find("Shop/Missing"), nullptr);
    EXPECT_EQ(UIInspector::Find(""), nullptr);
    // The inactive one under HUD was made earlier, so creation order alone would give the wrong
    // answer.
    EXPECT_EQ(UIInspector::FindUI("Close"), shopClose->GetGameObject()) << "the active one first";
    shopClose->GetGameObject()->SetActive(false);
    // With both inactive, a match is still returned; which of the two is left open.
    EXPECT_NE(UIInspector::FindUI("Close"), nullptr);
}

// No engine is set up here, so the names must already be registered when the test program starts.
TEST(UIRegistration, UIComponentsAreKnownByNameWithoutAnyCall) {
    for (const char* name : {"RectTransform", "Canvas", "CanvasScaler", "CanvasGroup", "GraphicRaycaster", "EventSystem",
                             "Image", "Text", "Button", "Toggle", "Slider", "Scrollbar", "UIDocument"})
        EXPECT_TRUE(engine::ComponentRegistry::IsRegistered(name)) << name;
    auto text = engine::ComponentRegistry::Create("Text");
    ASSERT_NE(dynamic_cast<engine::UI::Text*>(text.get()), nullptr);
    // The lookup also works backwards, from an object to its registered name.
    EXPECT_EQ(engine::ComponentRegistry::NameOf(*text), "Text");
}

}  // namespace
