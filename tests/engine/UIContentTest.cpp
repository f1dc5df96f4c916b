/*
 * Loads UI templates and a document page from content and checks that they arrive with their
 * values, references and event wiring intact. ShopScreen is the target of the wiring and records
 * its calls as text. The fixture registers its methods, sets a fixed screen size and installs
 * scripted input before a test loads its first template. Touches are queued on the script first
 * and take effect when RunScript steps the frames, after which the recorded calls are compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Input/ScriptedInput.h"
#include "engine/Instantiate.h"
#include "engine/JsonUtility.h"
#include "engine/MethodRegistry.h"
#include "engine/Resources.h"
#include "engine/rendering/Screen.h"
#include "engine/Template.h"
#include "engine/TypeRegistration.h"
#include "engine/UI/Button.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Document/Label.h"
#include "engine/UI/Document/UIDocument.h"
#include "engine/UI/EventSystem.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Slider.h"
#include "engine/UI/Text.h"
#include "engine/UI/UIInspector.h"
#include "support/engine/ContentFixture.h"

namespace uicontent {

// The screen behind the HUD template's wiring.
class ShopScreen : public engine::Behaviour {
public:
    std::vector<std::string> calls;
    void Open() { calls.push_back("Open"); }
    void Buy(int32_t pack) { calls.push_back("Buy " + std::to_string(pack)); }
    void SetVolume(float v) { calls.push_back("Volume " + std::to_string(static_cast<int>(v))); }
};

}  // namespace uicontent

// Lets the HUD template, which carries a ShopScreen, create it while loading.
OUTPOST_REGISTER_COMPONENT(uicontent::ShopScreen)

namespace {

using engine::UI::UIInspector;
using uicontent::ShopScreen;

class UIContentTest : public enginetest::ContentTest {
protected:
    UIContentTest() {
        // Content names its target methods as text, so they must be registered before a template
        // with such wiring is loaded.
        engine::MethodRegistry::Register<ShopScreen>("Open", &ShopScreen::Open);
        engine::MethodRegistry::Register<ShopScreen>("Buy", &ShopScreen::Buy);
        engine::MethodRegistry::Register<ShopScreen>("SetVolume", &ShopScreen::SetVolume);
        engine::Screen::SetResolution(1000, 2000);
        engine::GameObject::Create("EventSystem")->AddComponent<engine::UI::EventSystem>();
        script = engine::ScriptedInput::Install();
    }
    // The screen size is global and would carry over into later tests.
    ~UIContentTest() override { engine::Screen::ResetSettings(); }
    engine::GameObject* Load(const char* path) {
        return engine::Instantiate(engine::Resources::Load<engine::Template>(path));
    }
    void RunScript() {
        // Steps until the script has nothing left, at most 100 times so that a stuck script cannot
        // hang the test. The extra step lets the results of the last input come through.
        for (int i = 0; i < 100 && !script->Idle(); ++i) Rt().Step();
        Rt().Step();
    }
    std::shared_ptr<engine::ScriptedInput> script;
};

TEST_F(UIContentTest, AHudTemplateKeepsItsDesignerValues) {
    engine::GameObject* hud = Load("UI/Hud");
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(Errors(), std::vector<std::string>{});
    EXPECT_FLOAT_EQ(hud->GetComponent<engine::UI::Canvas>()->ScaleFactor(), 2.0f);

    auto* gauge = UIInspector::Find("Hud/Gauge")->GetComponent<engine::UI::Image>();
    EXPECT_FLOAT_EQ(gauge->FillAmount(), 0.35f);
    EXPECT_EQ(gauge->GetType(), engine::UI::Image::Type::Filled);
    EXPECT_EQ(gauge->GetFillMethod(), engine::UI::Image::FillMethod::Horizontal);
    ASSERT_NE(gauge->GetSprite(), nullptr);
    EXPECT_EQ(gauge->GetSprite()->Name(), "Gauge");
    engine::Rect rect;
    ASSERT_TRUE(UIInspector::ScreenRect(gauge->GetGameObject(), rect));
    // Rectangles count y from the bottom of the screen: 2000 - 20 - 40 = 1940 for a bar 20 pixels
    // below the top and 40 high.
    EXPECT_EQ(rect, engine::Rect(20, 1940, 400, 40));  // 10 units in from the top-left, at scale 2

    auto* text = UIInspector::Find("Hud/Mission")->GetComponent<engine::UI::Text>();
    EXPECT_EQ(text->GetText(), "Collect <color=#FFCC00>12</color> <sprite name=\"Metal\">");
    EXPECT_EQ(text->Alignment(), engine::UI::TextAlignment::Center);
    EXPECT_EQ(text->FontSize(), 28.0f);
    ASSERT_NE(text->GetFont(), nullptr);
    EXPECT_EQ(text->GetFont()->Name(), "Title");
    EXPECT_EQ(text->SpriteAsset(), "MissionIcons");

    // The same values through the JSON utility.
    auto* copy = engine::GameObject::Create("Copy")->AddComponent<engine::UI::Image>();
    // Writes into a fresh Image, so values that match the gauge must have come through the JSON.
    // The sprite must come back as the same object, not as a copy.
    engine::JsonUtility::FromJsonOverwrite(engine::JsonUtility::ToJson(*gauge), *copy);
    EXPECT_FLOAT_EQ(copy->FillAmount(), 0.35f);
    EXPECT_EQ(copy->GetColor(), engine::Color(0, 1, 0, 1));
    EXPECT_EQ(copy->GetSprite(), gauge->GetSprite());
}

TEST_F(UIContentTest, ButtonsAndSlidersWiredInContentCallTheirTargets) {
    engine::GameObject* hud = Load("UI/Hud");
    auto* shop = hud->GetComponent<ShopScreen>();
    ASSERT_TRUE(script->Tap("Hud/Buy"));
    RunScript();
    // A single tap sets off three wired actions: the two calls in this order, with the argument 3
    // taken from content, and the gauge being switched off.
    EXPECT_EQ(shop->calls, (std::vector<std::string>{"Open", "Buy 3"}));
    EXPECT_FALSE(UIInspector::Find("Hud/Gauge")->ActiveSelf());

    auto* slider = UIInspector::Find("Hud/Volume")->GetComponent<engine::UI::Slider>();
    EXPECT_EQ(slider->Value(), 5.0f);
    EXPECT_EQ(slider->FillRect(), UIInspector::Find("Hud/Volume/Fill")->GetComponent<engine::UI::RectTransform>());
    shop->calls.clear();
    // The slider spans x 300..700 on the screen (200 units at scale 2), at y 1400.
    script->TouchDown({680, 1400}).DragTo({340, 1400}, 1).TouchUp();
    RunScript();
    // 680 lies 380 of 400 pixels along the slider, or 95%, and 340 lies 40 along, or 10%. The
    // touch itself reports a value, the drag a second one, and lifting the finger adds none.
    EXPECT_EQ(shop->calls, (std::vector<std::string>{"Volume 10", "Volume 1"}));
}

TEST_F(UIContentTest, AUIDocumentFromContentShowsItsTreeOnItsPanel) {
    engine::GameObject* host = Load("UI/PageHost");
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(Errors(), std::vector<std::string>{});
    auto* doc = host->GetComponent<engine::UI::UIDocument>();
    ASSERT_NE(doc->GetPanelSettings(), nullptr);
    EXPECT_FLOAT_EQ(doc->GetPanel()->Scale(), 2.0f);
    EXPECT_EQ(doc->SortOrderPriority(), 100);
    auto* title = doc->RootVisualElement()->Q<engine::UI::Doc::Label>("title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetText(), "Interstitial");
    int closes = 0;
    doc->RootVisualElement()->Q("close-button")->onClick.Subscribe([&] { ++closes; }).Release();
    ASSERT_TRUE(script->Tap("InterstitialAd/close-button"));
    RunScript();
    EXPECT_EQ(closes, 1);
    // The button is 50% of the 460-unit content width, below the 50-unit title, in 20 of padding.
    engine::Rect rect;
    ASSERT_TRUE(UIInspector::ScreenRect(UIInspector::FindElement("close-button"), rect));
    // At scale 2 the screen is 500 units wide, 460 without padding, and half of that is 230 units
    // or 460 pixels. The top edge is 20 + 50 units down, which is 140 pixels; with 200 of height
    // the bottom edge is 340 from the top.
    EXPECT_EQ(rect, engine::Rect(40, 2000 - 340, 460, 200));
}

TEST_F(UIContentTest, ProblemsInAUITreeFileAreReportedWithTheFile) {
    auto* asset = engine::Resources::Load<engine::UI::Doc::VisualTreeAsset>("UI/BadPage");
    ASSERT_NE(asset, nullptr);
    auto errors = Errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("UI/BadPage.json"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("colour"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("Gone"), std::string::npos) << errors[1];
    auto tree = asset->Instantiate();
    // The faulty parts do not cost the rest of the page: element b is still built with its text.
    EXPECT_EQ(tree->Q<engine::UI::Doc::Label>("b")->GetText(), "still here");
}

}  // namespace
