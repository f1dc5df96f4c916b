/*
 * Builds UI documents from JSON and checks how their elements are found, laid out, tapped,
 * scheduled and dumped. The fixture parses the text into an asset, hangs it on a game object and
 * activates that, after which a test works on the tree under the document's root element. Input is
 * queued on the script and takes effect when RunScript plays it, while layout reports and
 * scheduled work need frames stepped through Rt(). Panel coordinates start at the top left with y
 * downwards, but screen coordinates start at the bottom left, so several expected rectangles are
 * flipped in y.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Debug.h"
#include "engine/rendering/Screen.h"
#include "engine/Time.h"
#include "engine/UI/Document/Button.h"
#include "engine/UI/Document/IntegerField.h"
#include "engine/UI/Document/Label.h"
#include "engine/UI/Document/TextField.h"
#include "engine/UI/Document/UIDocument.h"
#include "engine/UI/Document/VisualTreeAsset.h"
#include "engine/UI/UIInspector.h"
#include "support/engine/UIFixture.h"

using engine::Rect;
using engine::Vector2;
using engine::UI::UIDocument;
using namespace engine::UI::Doc;

namespace {

// A full-screen test page: a dark background, a padded page column with a title, two
// fields and three buttons.
const char* c_Page = R"({"m_Elements": [
  {"name": "background", "style": {"position": "Absolute", "left": "0", "top": "0", "right": "0", "bottom": "0",
                                   "backgroundColor": "#000000CC"}},
  {"name": "page", "classes": ["page"], "style": {"flexGrow": 1, "paddingTop": 100, "paddingRight": 50,
                                                  "paddingBottom": 100, "paddingLeft": 50}, "children": [
    {"type": "Label", "name": "title", "text": "Rewarded", "style": {"fontSize": 40, "height": "80"}},
    {"type": "TextField", "name": "reward-name-field", "label": "Reward", "value": "coins", "style": {"height": "60"}},
    {"type": "IntegerField", "name": "amount-field", "value": "10", "style": {"height": "60"}},
    {"name": "buttons", "style": {"flexDirection": "Row", "height": "100"}, "children": [
      {"type": "Button", "name": "close-button", "classes": ["action", "close"], "text": "Close",
       "style": {"flexGrow": 1, "width": "0"}},
      {"type": "Button", "name": "fail-to-show-button", "classes": ["action"], "text": "Fail",
       "style": {"flexGrow": 1, "width": "0"}},
      {"type": "Button", "name": "grant-reward-button", "classes": ["action"], "text": "Grant",
       "style": {"flexGrow": 2, "width": "0"}}
    ]}
  ]}
]})";

// Owns the parsed assets for the length of a test, because the document component is given a raw
// pointer to its asset.
class UIDocumentTest : public enginetest::UITest {
protected:
    // Creates the object inactive, fills in the component and then activates it, so that the
    // document comes up with its asset and settings already in place. Activating first would start
    // it without a tree to show. The json has to be readable, since FromJson returns null
    // otherwise.
    UIDocument* MakeDocument(const char* json, const std::string& name = "Page", PanelSettings* settings = nullptr) {
        assets.push_back(VisualTreeAsset::FromJson(json, name));
        auto* go = engine::GameObject::Create(name);
        go->SetActive(false);
        auto* doc = go->AddComponent<UIDocument>();
        doc->m_VisualTreeAsset = assets.back().get();
        doc->m_PanelSettings = settings;
        go->SetActive(true);
        return doc;
    }
    // Shared pointers keep the assets at a fixed address when the vector grows, so a test can make
    // more than one document.
    std::vector<std::shared_ptr<VisualTreeAsset>> assets;
};

TEST_F(UIDocumentTest, ElementsAreFoundByNameTypeAndClass) {
    UIDocument* doc = MakeDocument(c_Page);
    VisualElement* root = doc->RootVisualElement();
    ASSERT_NE(root, nullptr);
    // Direct children alone are counted: the background and the page, not the fields and buttons
    // further down.
    EXPECT_EQ(root->ChildCount(), 2);
    auto* title = root->Q<Label>("title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetText(), "Rewarded");
    EXPECT_EQ(root->Q<Button>("title"), nullptr) << "right name, wrong type";
    EXPECT_EQ(root->Q<TextField>("reward-name-field")->Value(), "coins");
    EXPECT_EQ(root->Q<TextField>("reward-name-field")->GetLabel(), "Reward");
    // The JSON holds the string "10"; the integer field turns it into a number when it is read.
    EXPECT_EQ(root->Q<IntegerField>("amount-field")->Value(), 10);
    EXPECT_EQ(root->Q("page")->Q("", "page"), root->Q("page")) << "a query includes the element itself";
    std::vector<std::string> actions;
    // The results are compared as an ordered list, so the query has to return matches in document
    // order as well as find all three.
    for (Button* b : root->Query<Button>("", "action")) actions.push_back(b->Name());
    EXPECT_EQ(actions, (std::vector<std::string>{"close-button", "fail-to-show-button", "grant-reward-button"}));
    EXPECT_TRUE(root->Q("close-button")->ClassListContains("close"));
    EXPECT_EQ(root->Q("nothing"), nullptr);
}

TEST_F(UIDocumentTest, TappingADocumentButtonClicksItThroughTheEventSystem) {
    UIDocument* doc = MakeDocument(c_Page);
    VisualElement* root = doc->RootVisualElement();
    int closes = 0, pages = 0;
    // The handler has to go on working after this statement ends, and it captures the counters by
    // reference, so they must outlive the taps.
    root->Q<Button>("close-button")->onClick.Subscribe([&] { ++closes; }).Release();
    root->Q("page")->onClick.Subscribe([&] { ++pages; }).Release();
    // Tap looks the element up by name and queues the touch; nothing is clicked until RunScript.
    ASSERT_TRUE(script->Tap("close-button"));
    RunScript();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(pages, 0) << "a button keeps its click";

    ASSERT_TRUE(script->Tap("Page/title"));  // a label passes the click up
    RunScript();
    EXPECT_EQ(pages, 1);

    // A disabled button can still be found and tapped, so Tap returns true, but the tap raises no
    // click and closes stays at 1.
    root->Q("close-button")->SetEnabled(false);
    ASSERT_TRUE(script->Tap("close-button"));
    RunScript();
    EXPECT_EQ(closes, 1);
}

TEST_F(UIDocumentTest, LayoutPlacesElementsForHitTesting) {
    // Screen 1000 x 2000, scale 1.
    UIDocument* doc = MakeDocument(c_Page);
    VisualElement* root = doc->RootVisualElement();
    doc->GetPanel()->Update();
    // Compares the four parts with a small tolerance, because flex shares are computed in floating
    // point; the label tells which element failed.
    auto expectRect = [](const Rect& r, float x, float y, float w, float h, const char* what) {
        EXPECT_NEAR(r.x, x, 1e-3f) << what;
        EXPECT_NEAR(r.y, y, 1e-3f) << what;
        EXPECT_NEAR(r.width, w, 1e-3f) << what;
        EXPECT_NEAR(r.height, h, 1e-3f) << what;
    };
    // Left, top, right and bottom are all 0, so the absolute background stretches over the panel
    // and takes no room from the page in the column.
    expectRect(root->Q("background")->WorldBound(), 0, 0, 1000, 2000, "background");
    expectRect(root->Q("page")->WorldBound(), 0, 0, 1000, 2000, "page grows into the column");
    // The width is 1000 less 50 of padding on both sides; y is the top padding of 100.
    expectRect(root->Q("title")->WorldBound(), 50, 100, 900, 80, "title inside the padding");
    // The row comes below the title and the two fields: 100 + 80 + 60 + 60 = 300.
    expectRect(root->Q("buttons")->WorldBound(), 50, 300, 900, 100, "buttons row");
    // The buttons have width 0 and grow factors 1, 1 and 2, so the row's 900 units are split into
    // four shares of 225.
    expectRect(root->Q("close-button")->WorldBound(), 50, 300, 225, 100, "grow 1 of 4");
    // Two buttons of 225 come before it, so x is 50 + 225 + 225 = 500, and two shares make it 450
    // wide.
    expectRect(root->Q("grant-reward-button")->WorldBound(), 500, 300, 450, 100, "grow 2 of 4");
    // The content rectangle leaves out the padding that WorldBound includes: 900 here against 1000
    // above.
    EXPECT_NEAR(root->Q("page")->ContentRect().width, 900, 1e-3f);
    EXPECT_NEAR(root->Q("title")->GetResolvedStyle().height, 80, 1e-3f);

    engine::Rect screen;
    ASSERT_TRUE(engine::UI::UIInspector::ScreenRect(engine::UI::UIInspector::FindElement("close-button"), screen));
    // The y axis flips: the button's lower edge is at 300 + 100 = 400 from the top, which is 2000
    // - 400 = 1600 from the bottom.
    expectRect(screen, 50, 1600, 225, 100, "on the screen, origin bottom-left");
}

// A banner at the foot of the screen is the case here: the container fills the panel and its
// reversed column puts the first child at the bottom.
TEST_F(UIDocumentTest, AReversedColumnStacksFromTheBottomAndPaddingInsetsIt) {
    UIDocument* doc = MakeDocument(R"({"m_Elements": [
      {"name": "banner-container", "style": {"flexGrow": 1, "flexDirection": "ColumnReverse"}, "children": [
        {"name": "banner-background", "style": {"paddingBottom": 30, "backgroundColor": [0, 0, 1, 1]}, "children": [
          {"name": "banner", "style": {"height": "150", "width": "50%", "alignSelf": "Center"}}]}]}]})",
                                   "Banner");
    VisualElement* root = doc->RootVisualElement();
    Rect banner = root->Q("banner")->WorldBound();
    // The padding lies below the banner, so its top is at 2000 - 30 - 150 = 1820.
    EXPECT_NEAR(banner.y, 2000 - 30 - 150, 1e-3f);
    EXPECT_NEAR(banner.height, 150, 1e-3f);
    // Half of the panel's 1000 units; centring then leaves 250 on the left.
    EXPECT_NEAR(banner.width, 500, 1e-3f);
    EXPECT_NEAR(banner.x, 250, 1e-3f);
    // With no height of its own, the background wraps its content: 150 of banner plus 30 of
    // padding.
    EXPECT_NEAR(root->Q("banner-background")->WorldBound().height, 180, 1e-3f);

    // The same tree is turned into a banner at the top. No frame is stepped and the panel is not
    // updated by hand, so reading WorldBound must itself bring the layout up to date after style
    // changes.
    root->Q("banner-container")->Style().flexDirection = FlexDirection::Column;
    root->Q("banner-background")->Style().paddingBottom = 0;
    root->Q("banner-background")->Style().paddingTop = 40;
    EXPECT_NEAR(root->Q("banner")->WorldBound().y, 40, 1e-3f);
    // This colour was given as an array of four channels, the other accepted form beside the hex
    // string used in the page above.
    EXPECT_EQ(root->Q("banner-background")->Style().backgroundColor, engine::Color(0, 0, 1, 1));
}

TEST_F(UIDocumentTest, PanelScaleAndScreenToPanelMapping) {
    PanelSettings settings;
    // The 1000 x 2000 screen is twice the reference resolution on both axes, so the scale is 2
    // whichever axis is used, and the panel measures 500 x 1000 units.
    settings.m_ScaleMode = PanelSettings::ScaleMode::ScaleWithScreenSize;
    settings.m_ReferenceResolution = {500, 1000};
    UIDocument* doc = MakeDocument(R"({"m_Elements": [{"type": "Button", "name": "b", "style":
        {"position": "Absolute", "left": "100", "top": "200", "width": "50", "height": "20"}}]})",
                                   "Scaled", &settings);
    Panel* panel = doc->GetPanel();
    EXPECT_FLOAT_EQ(panel->Scale(), 2.0f);
    EXPECT_EQ(panel->Size(), Vector2(500, 1000));
    // x is 100 / 2 = 50; y is measured from the top first, (2000 - 1700) / 2 = 150. The next line
    // checks that the way back gives the same point.
    EXPECT_EQ(panel->ScreenToPanel({100, 1700}), Vector2(50, 150));
    EXPECT_EQ(panel->PanelToScreen(Vector2(50, 150)), Vector2(100, 1700));
    engine::Rect r = panel->PanelToScreen(doc->RootVisualElement()->Q("b")->WorldBound());
    // The button's lower edge is at 200 + 20 = 220 units, or 440 pixels from the top, so the
    // screen y is 2000 - 440 = 1560. The 50 x 20 size doubles to 100 x 40.
    EXPECT_EQ(r, engine::Rect(200, 1560, 100, 40));
    int clicks = 0;
    doc->RootVisualElement()->Q("b")->onClick.Subscribe([&] { ++clicks; }).Release();
    // The middle of that screen rectangle: 200 + 50 and 1560 + 20.
    script->TapAt({250, 1580});
    RunScript();
    EXPECT_EQ(clicks, 1);
}

TEST_F(UIDocumentTest, HiddenAndIgnoredElementsLetTouchesThroughToTheCanvasBelow) {
    int canvasClicks = 0;
    auto* canvas = MakeCanvas("HUD", 0);
    // Covers the whole screen, so a touch that the document lets through is bound to land on it
    // and be counted.
    MakeButton(canvas, "Behind", {0, 0}, {1000, 2000}, &canvasClicks);
    UIDocument* doc = MakeDocument(R"({"m_Elements": [
        {"name": "overlay", "pickingMode": "Ignore", "style": {"flexGrow": 1}, "children": [
          {"type": "Button", "name": "prompt", "style": {"height": "200"}}]}]})",
                                   "Overlay");
    VisualElement* prompt = doc->RootVisualElement()->Q("prompt");
    int promptClicks = 0;
    prompt->onClick.Subscribe([&] { ++promptClicks; }).Release();

    // Both taps are queued before the script runs. Height 1950 is 50 units from the top, inside
    // the prompt; height 1000 is well below it.
    script->TapAt({500, 1950});  // on the prompt (the top 200 units)
    script->TapAt({500, 1000});  // on the overlay, which lets it through
    RunScript();
    EXPECT_EQ(promptClicks, 1);
    EXPECT_EQ(canvasClicks, 1);

    // An invisible element takes no touches, so the same point now reaches the canvas.
    prompt->SetVisible(false);
    script->TapAt({500, 1950});
    RunScript();
    EXPECT_EQ(promptClicks, 1);
    EXPECT_EQ(canvasClicks, 2);

    // The prompt is made visible again first, so that the sorting order alone decides who gets the
    // next tap.
    prompt->SetVisible(true);
    canvas->SetSortingOrder(10);  // now the canvas is above the document
    script->TapAt({500, 1950});
    RunScript();
    EXPECT_EQ(promptClicks, 1);
    EXPECT_EQ(canvasClicks, 3);
}

TEST_F(UIDocumentTest, GeometryChangesAreReportedAfterTheFrameLayout) {
    UIDocument* doc = MakeDocument(R"({"m_Elements": [{"name": "box", "style": {"flexGrow": 1}}]})", "Doc");
    VisualElement* box = doc->RootVisualElement()->Q("box");
    std::vector<Rect> changes;
    // Subscribed before the first step, so the very first layout is caught too. The handler gets
    // the old and the new rectangle, and the new one is kept.
    box->onGeometryChanged.Subscribe([&](const Rect&, const Rect& now) { changes.push_back(now); }).Release();
    Rt().Step();
    ASSERT_EQ(changes.size(), 1u);  // the first layout
    // A frame that leaves the rectangle as it was must not report again.
    Rt().Step();
    EXPECT_EQ(changes.size(), 1u);
    engine::Screen::SetResolution(2000, 1000);  // turned
    Rt().Step();
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes.back(), Rect(0, 0, 2000, 1000));
}

TEST_F(UIDocumentTest, ScheduledWorkRunsOnUITicksUntilItIsDone) {
    UIDocument* doc = MakeDocument(R"({"m_Elements": [{"name": "bar"}]})", "Doc");
    VisualElement* bar = doc->RootVisualElement()->Q("bar");
    int ticks = 0, later = 0, once = 0;
    // An interval of 0 repeats on successive ticks, and the condition ends it at the third
    // although ten steps are run.
    bar->Schedule([&] { ++ticks; })->Every(0).Until([&] { return ticks == 3; });
    // The ten steps of 0.02 s make 200 ms, enough to pass the 100 ms delay; without a repeat it
    // runs once.
    bar->Schedule([&] { ++later; })->StartingIn(100);
    bar->Schedule([&] { ++once; });
    for (int i = 0; i < 10; ++i) Rt().Step(0.02);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(later, 1);

    // Work of an element out of the panel waits until it is back.
    auto removed = bar->RemoveFromHierarchy();
    int waiting = 0;
    // The shared pointer in removed keeps the element alive while it has no parent, so work can
    // still be scheduled on it.
    removed->Schedule([&] { ++waiting; });
    Rt().Step(0.02);
    EXPECT_EQ(waiting, 0);
    doc->RootVisualElement()->Add(removed);
    Rt().Step(0.02);
    EXPECT_EQ(waiting, 1);
    // Adding the element back also gives it its panel again, which is what lets the waiting work
    // run.
    EXPECT_EQ(removed->GetPanel(), doc->GetPanel());
}

TEST_F(UIDocumentTest, ChildrenCanBeRemovedFromTheEndAndAddedAgain) {
    auto container = std::make_shared<VisualElement>("prompts");
    // These elements never join a panel; the child list has to work without one.
    for (int i = 0; i < 3; ++i) container->Add<Label>("prompt" + std::to_string(i), "loading");
    container->ElementAt(1)->SetVisible(false);
    container->ElementAt(2)->SetVisible(false);
    // Remove invisible ones from the end, stopping at the first visible one.
    while (container->ChildCount() > 0 && !container->ElementAt(container->ChildCount() - 1)->Visible())
        container->RemoveAt(container->ChildCount() - 1);
    // prompt2 and prompt1 go in that order, and the visible prompt0 stops the loop.
    EXPECT_EQ(container->ChildCount(), 1);
    EXPECT_EQ(container->ElementAt(0)->Name(), "prompt0");
    // RemoveAt hands the child back with shared ownership, so it survives between its two parents
    // and can be inserted elsewhere.
    auto moved = container->RemoveAt(0);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->Parent(), nullptr);
    auto other = std::make_shared<VisualElement>("other");
    other->Insert(0, moved);
    EXPECT_EQ(other->IndexOf(moved.get()), 0);
    EXPECT_EQ(other->Add(other), nullptr) << "not into itself";
}

TEST_F(UIDocumentTest, BadDocumentsAreReportedAndTheRestIsRead) {
    // Has to exist before the parsing, since the problems are logged during FromJson.
    engine::LogCapture logs;
    EXPECT_EQ(VisualTreeAsset::FromJson("{not json", "Broken"), nullptr);
    EXPECT_EQ(logs.Count(engine::LogType::Error, "UI document 'Broken' could not be read (JSON parse error"), 1u);
    // Well-formed JSON, but the top level must be an object, so a list is refused like unreadable
    // text.
    EXPECT_EQ(VisualTreeAsset::FromJson(R"([1, 2])", "List"), nullptr);
    EXPECT_EQ(logs.Count(engine::LogType::Error, "UI document 'List' could not be read"), 1u);

    // Faults inside single elements do not lose the document: each costs a warning and a fallback
    // value, and the good label is kept.
    auto asset = VisualTreeAsset::FromJson(R"({"m_Elements": [
        {"type": "Slider", "name": "a", "style": {"opacity": "half", "width": "10em"}},
        {"type": "IntegerField", "name": "n", "value": "ten"},
        {"type": "Label", "name": "b", "text": "kept"}]})",
                                           "Odd");
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(logs.Count(engine::LogType::Warning,
                         "UI document 'Odd': element 'a': unknown element type 'Slider'; read as VisualElement"),
              1u);
    EXPECT_EQ(logs.Count(engine::LogType::Warning, "UI document 'Odd': element 'a': bad length \"10em\" for 'width'; read as auto"),
              1u);
    EXPECT_EQ(logs.Count(engine::LogType::Warning, "UI document 'Odd': element 'n': value \"ten\" is not a whole number"), 1u);
    // Count matches part of a message, so this asks for one warning about opacity without fixing
    // its wording.
    EXPECT_EQ(logs.Count(engine::LogType::Warning, "opacity"), 1u);
    // Emptied so that the next check sees just what Instantiate logs.
    logs.Clear();
    auto tree = asset->Instantiate();
    EXPECT_TRUE(logs.Entries().empty()) << "reported once, when read";
    EXPECT_EQ(tree->Q<Label>("b")->GetText(), "kept");
    EXPECT_TRUE(tree->Q("a")->Style().width.IsAuto());
    // The root of an instantiated tree does not take touches itself, so empty areas of a document
    // do not block what lies below.
    EXPECT_EQ(tree->GetPickingMode(), PickingMode::Ignore);
}

TEST_F(UIDocumentTest, TheDumpShowsDocumentElements) {
    UIDocument* doc = MakeDocument(c_Page);
    // Set on the live element, so the dump has to follow its present style, not the JSON it came
    // from.
    doc->RootVisualElement()->Q("fail-to-show-button")->Style().display = DisplayStyle::None;
    auto dump = engine::UI::UIInspector::Dump();
    ASSERT_EQ(dump["documents"].size(), 1u);
    // Index 0 is the background. Within the page the order is title, reward field, amount field,
    // button row.
    const auto& page = dump["documents"][0]["root"]["children"][1];
    EXPECT_EQ(page["name"], "page");
    EXPECT_EQ(page["children"][1]["value"], "coins");
    // Dumped as a number, not as the string in the JSON.
    EXPECT_EQ(page["children"][2]["value"], 10);
    EXPECT_EQ(page["children"][3]["children"].size(), 2u) << "the undisplayed button is left out";
    EXPECT_EQ(page["children"][0]["text"], "Rewarded");
}

}  // namespace
