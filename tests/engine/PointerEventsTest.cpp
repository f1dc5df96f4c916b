/*
 * Sends scripted touches and mouse moves through the UI and checks which objects get which pointer
 * events and which button listeners run. The script only queues gestures; they take effect in the
 * frames run by Step or RunScript, so checks on them must come after those calls. Results arrive
 * as click counters, as Listener lines in a shared log or as calls noted by Shop. Where only the
 * listeners matter, Button's Press raises the click directly and no frame is needed.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Debug.h"
#include "engine/MethodRegistry.h"
#include "engine/UI/Button.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/EventHandlers.h"
#include "engine/UI/EventSystem.h"
#include "engine/UI/PointerEventData.h"
#include "support/engine/UIFixture.h"

using engine::Vector2;
using engine::UI::Button;
using engine::UI::Canvas;
using engine::UI::CanvasGroup;
using engine::UI::PointerEventData;

namespace {

// Logs every pointer event it gets as "<object>.<event>".
class Listener : public engine::Behaviour,
                 public engine::UI::IPointerEnterHandler,
                 public engine::UI::IPointerExitHandler,
                 public engine::UI::IPointerDownHandler,
                 public engine::UI::IPointerUpHandler,
                 public engine::UI::IPointerClickHandler,
                 public engine::UI::IBeginDragHandler,
                 public engine::UI::IDragHandler,
                 public engine::UI::IEndDragHandler {
public:
    // Has to be set before the first event, since Note uses it without a check. Listeners on
    // different objects can share one log, which then shows the order between them.
    std::vector<std::string>* log = nullptr;
    void Note(const char* what) { log->push_back(Name() + "." + what); }
    void OnPointerEnter(PointerEventData&) override { Note("enter"); }
    void OnPointerExit(PointerEventData&) override { Note("exit"); }
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    // Just a count of 2 is logged as a double click; any other count reads as a plain click.
    void OnPointerClick(PointerEventData& e) override { Note(e.clickCount == 2 ? "double-click" : "click"); }
    void OnBeginDrag(PointerEventData&) override { Note("begin-drag"); }
    void OnDrag(PointerEventData&) override { Note("drag"); }
    void OnEndDrag(PointerEventData&) override { Note("end-drag"); }
};

// A target for scene-bound calls.
class Shop : public engine::Behaviour {
public:
    // Both the registered methods and the code listeners write here, so their relative order can
    // be compared.
    std::vector<std::string> calls;
    void Open() { calls.push_back("Open"); }
    void Buy(int32_t pack) { calls.push_back("Buy " + std::to_string(pack)); }
    void Say(std::string text) { calls.push_back("Say " + text); }
};

class PointerEventsTest : public enginetest::UITest {
protected:
    PointerEventsTest() { canvas = MakeCanvas("HUD"); }
    Canvas* canvas;
    std::vector<std::string> log;
    // The point on the screen where an element placed at {0, 0} is hit. Positions given to
    // MakeButton and MakeImage count from here, so {-200, 0} is hit at (300, 1000).
    const Vector2 centre{500, 1000};
};

TEST_F(PointerEventsTest, ATapOnAButtonThroughTheInputPathClicksItOnce) {
    int clicks = 0;
    MakeButton(canvas, "Play", {0, 300}, {200, 100}, &clicks);
    // Tap returns false when it cannot use the target and then queues nothing, so the test stops
    // here instead of failing later on a click count.
    ASSERT_TRUE(script->Tap("HUD/Play"));
    // The press takes one frame and the release the next. The button fires on the release.
    Rt().Step();
    EXPECT_EQ(clicks, 0) << "not on the press";
    Rt().Step();
    EXPECT_EQ(clicks, 1) << "on the release";
    // Runs whatever is left of the script, to show that the finished tap does not click a second
    // time.
    RunScript();
    EXPECT_EQ(clicks, 1);
    ASSERT_TRUE(script->Tap("Play"));  // by name alone
    RunScript();
    EXPECT_EQ(clicks, 2);
}

TEST_F(PointerEventsTest, TapRefusesWhatIsMissingOrInactive) {
    engine::LogCapture logs;
    // Passing null in place of a counter makes a button whose clicks are not counted.
    MakeButton(canvas, "Hidden", {0, 0}, {100, 100}, nullptr)->GetGameObject()->SetActive(false);
    EXPECT_FALSE(script->Tap("HUD/Nowhere"));
    EXPECT_FALSE(script->Tap("Hidden"));
    // A refused tap leaves the script empty, so no half gesture waits for the next frame.
    EXPECT_TRUE(script->Idle());
    EXPECT_EQ(logs.Count(engine::LogType::Error, "ScriptedInput: no UI object or element 'HUD/Nowhere' to tap"), 1u);
    EXPECT_EQ(logs.Count(engine::LogType::Error, "ScriptedInput: cannot tap 'Hidden', it is not active"), 1u);
}

// The button covers 400 to 600 across and 950 to 1050 up. The first gesture ends outside it, at
// (990, 10), and the second starts outside it. The third stays inside from (450, 980) to (540,
// 1020) and gives the one click. It moves far more than the drag threshold, but nothing here
// handles drags, so it still counts as a click.
TEST_F(PointerEventsTest, AClickNeedsThePressAndTheReleaseOnTheSameControl) {
    int clicks = 0;
    MakeButton(canvas, "Button", {0, 0}, {200, 100}, &clicks);
    script->TouchDown(centre).DragTo({1000 - 10, 10}, 2).TouchUp();  // off it
    script->TouchDown({10, 10}).DragTo(centre, 2).TouchUp();  // onto it
    script->TouchDown({450, 980}).DragTo({540, 1020}, 3).TouchUp();  // moving inside it
    RunScript();
    EXPECT_EQ(clicks, 1);
}

// A button that does not work must still catch the touch. Each case checks that neither it nor the
// larger button behind it is clicked.
TEST_F(PointerEventsTest, NonWorkingButtonsSwallowTheTouch) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        void (*apply)(Button* front);
    };
    const Case cases[] = {
        {"not interactable", [](Button* b) { b->SetInteractable(false); }},
        {"button component disabled", [](Button* b) { b->SetEnabled(false); }},
        {"group not interactable", [](Button* b) { b->GetGameObject()->AddComponent<CanvasGroup>()->SetInteractable(false); }},
        {"parent group not interactable",
         [](Button* b) { b->GetTransform()->Parent()->GetGameObject()->AddComponent<CanvasGroup>()->SetInteractable(false); }},
    };
    for (const Case& c : cases) {
        int back = 0, front = 0;
        // Each case gets its own layer, so that a group added to the parent cannot affect the
        // other cases. Anchors from 0 to 1 with no size difference stretch the layer over the
        // whole canvas.
        auto* layer = engine::UI::RectTransform::Create(std::string("Layer ") + c.name, canvas->GetTransform());
        layer->SetAnchorMin({0, 0});
        layer->SetAnchorMax({1, 1});
        layer->SetSizeDelta({0, 0});
        MakeButton(layer, "Back", {0, 0}, {400, 400}, &back);
        // Made after Back under the same parent, so it lies on top and is hit first.
        Button* frontButton = MakeButton(layer, "Front", {0, 0}, {200, 200}, &front);
        c.apply(frontButton);
        script->TapAt(centre);
        RunScript();
        EXPECT_EQ(front, 0) << c.name;
        EXPECT_EQ(back, 0) << c.name << ": the touch went through";
        // Hides the finished layer, so that its buttons take no part in the next case's touch.
        layer->GetGameObject()->SetActive(false);
    }
}

TEST_F(PointerEventsTest, AGroupThatDoesNotBlockRaycastsLetsTheTapThrough) {
    int back = 0, front = 0;
    MakeButton(canvas, "Back", {0, 0}, {400, 400}, &back);
    Button* f = MakeButton(canvas, "Front", {0, 0}, {200, 200}, &front);
    auto* group = f->GetGameObject()->AddComponent<CanvasGroup>();
    // This takes the front button out of the hit test altogether, so the touch finds the one
    // behind. A group that is merely not interactable would still catch it.
    group->SetBlocksRaycasts(false);
    script->TapAt(centre);
    RunScript();
    EXPECT_EQ(front, 0);
    EXPECT_EQ(back, 1);
}

TEST_F(PointerEventsTest, EventsGoToTheNearestHandlerAboveTheHitAndHoverFollowsTheMouse) {
    auto* row = engine::UI::RectTransform::Create("Row", canvas->GetTransform());
    row->SetSizeDelta({600, 200});
    // Row has a handler but no image of its own. The mouse hits Icon, and the events climb from
    // there to Row.
    row->GetGameObject()->AddComponent<Listener>()->log = &log;
    MakeImage(row, "Icon", {-200, 0}, {100, 100});  // no handler: its parent gets the events
    auto* other = MakeImage(canvas, "Other", {0, -500}, {100, 100});
    other->GetGameObject()->AddComponent<Listener>()->log = &log;

    // The mouse goes to the middle of Icon at (300, 1000), clicks, moves to Other at (500, 500)
    // and ends at (10, 10), where nothing lies. The old object gets its exit before the new one
    // gets its enter.
    script->MouseMove({300, 1000}).MouseDown().MouseUp().MouseMove({500, 500}).MouseMove({10, 10});
    RunScript();
    EXPECT_EQ(log, (std::vector<std::string>{"Row.enter", "Row.down", "Row.up", "Row.click", "Row.exit", "Other.enter",
                                             "Other.exit"}));
}

TEST_F(PointerEventsTest, ADragTakenByAParentCancelsTheClick) {
    int clicks = 0;
    auto* list = engine::UI::RectTransform::Create("List", canvas->GetTransform());
    list->SetSizeDelta({600, 600});
    MakeImage(list, "Background", {0, 0}, {600, 600});
    // The button under the finger takes presses and clicks but no drags, so a drag that starts on
    // it goes up to List.
    list->GetGameObject()->AddComponent<Listener>()->log = &log;
    Button* item = MakeButton(list, "Item", {0, 0}, {200, 100}, &clicks);
    (void)item;
    // 5 pixels: under the 10-pixel threshold, still a click.
    script->TouchDown(centre).DragTo(centre + Vector2(0, 5), 1).TouchUp();
    RunScript();
    EXPECT_EQ(clicks, 1);
    // Removes what the first, short gesture logged, so that the list below shows the long one
    // alone.
    log.clear();
    // The 40 pixels are covered in two moves. The first, of 20, already passes the threshold, so
    // begin-drag comes once and drag once for each move.
    script->TouchDown(centre).DragTo(centre + Vector2(0, 40), 2).TouchUp();
    RunScript();
    EXPECT_EQ(clicks, 1);
    // No down or up appears, because the button took the press. List gets just the hover and drag
    // events.
    EXPECT_EQ(log, (std::vector<std::string>{"List.enter", "List.begin-drag", "List.drag", "List.drag", "List.end-drag",
                                             "List.exit"}));
}

TEST_F(PointerEventsTest, TwoQuickTapsAreADoubleClick) {
    auto* target = MakeImage(canvas, "Target", {0, 0}, {100, 100});
    target->GetGameObject()->AddComponent<Listener>()->log = &log;
    // The first two taps follow each other directly and count as a pair. The wait ends the run, so
    // the third tap is a single click again.
    script->TapAt(centre).TapAt(centre).Wait(30).TapAt(centre);
    RunScript();
    std::vector<std::string> clicks;
    for (auto& l : log)
        if (l.find("click") != std::string::npos) clicks.push_back(l);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Target.click", "Target.double-click", "Target.click"}));
}

// The code listener is added first and still runs last: the scene-bound calls go first, in list
// order.
TEST_F(PointerEventsTest, SceneBoundCallsRunBeforeCodeListenersWithTheirArguments) {
    engine::MethodRegistry::Register<Shop>("Open", &Shop::Open);
    engine::MethodRegistry::Register<Shop>("Buy", &Shop::Buy);
    engine::MethodRegistry::Register<Shop>("Say", &Shop::Say);
    auto* shop = engine::GameObject::Create("Shop")->AddComponent<Shop>();
    auto* panel = engine::GameObject::Create("Panel");
    Button* button = MakeButton(canvas, "Buy", {0, 0}, {100, 100}, nullptr);
    button->OnClick().AddListener([&] { shop->calls.push_back("code"); });
    // A reference to the button's own list, so what is pushed here becomes part of its event.
    auto& calls = button->OnClick().m_PersistentCalls;
    // With no mode given the method is called without an argument, which fits Open.
    calls.push_back({.m_Target = shop, .m_MethodName = "Open"});
    // The mode selects which stored argument is passed: Int sends m_IntArgument, so the call
    // arrives as "Buy 3".
    engine::PersistentCall buy{.m_Target = shop, .m_MethodName = "Buy", .m_Mode = engine::PersistentListenerMode::Int};
    buy.m_IntArgument = 3;
    calls.push_back(buy);
    engine::PersistentCall say{.m_Target = shop, .m_MethodName = "Say", .m_Mode = engine::PersistentListenerMode::String};
    say.m_StringArgument = "thanks";
    calls.push_back(say);
    // This test does not register SetActive, yet the name is found for a GameObject target.
    engine::PersistentCall hide{.m_Target = panel, .m_MethodName = "SetActive", .m_Mode = engine::PersistentListenerMode::Bool};
    hide.m_BoolArgument = false;
    calls.push_back(hide);

    script->TapAt(centre);
    RunScript();
    EXPECT_EQ(shop->calls, (std::vector<std::string>{"Open", "Buy 3", "Say thanks", "code"}));
    EXPECT_FALSE(panel->ActiveSelf());
    // Only the scene-bound calls are counted, not the listener added from code. Indexes start at
    // 0, so 1 is the second call.
    EXPECT_EQ(button->OnClick().GetPersistentEventCount(), 4);
    EXPECT_EQ(button->OnClick().GetPersistentMethodName(1), "Buy");
}

TEST_F(PointerEventsTest, ListenersCanBeRemovedAndTheEventReplaced) {
    engine::MethodRegistry::Register<Shop>("Open", &Shop::Open);
    auto* shop = engine::GameObject::Create("Shop")->AddComponent<Shop>();
    Button* button = MakeButton(canvas, "Button", {0, 0}, {100, 100}, nullptr);
    std::vector<std::string> seen;
    // The returned id is the handle for removing this one listener later, since a lambda cannot be
    // compared with another.
    auto first = button->OnClick().AddListener([&] { seen.push_back("first"); });
    button->OnClick().AddListener([&] { seen.push_back("second"); });
    button->OnClick().m_PersistentCalls.push_back({.m_Target = shop, .m_MethodName = "Open"});

    button->OnClick().RemoveListener(first);
    button->Press();
    EXPECT_EQ(seen, (std::vector<std::string>{"second"}));
    button->OnClick().RemoveAllListeners();  // the scene-bound call stays
    button->Press();
    EXPECT_EQ(seen.size(), 1u);
    // Open ran on both presses, while the second listener ran only on the first.
    EXPECT_EQ(shop->calls.size(), 2u);

    // The new event starts with no scene-bound calls and takes the place of the whole old one, so
    // Open stays at two calls after the next press.
    Button::ButtonClickedEvent replacement;
    replacement.AddListener([&] { seen.push_back("replacement"); });
    button->SetOnClick(std::move(replacement));
    button->Press();
    EXPECT_EQ(seen.back(), "replacement");
    EXPECT_EQ(shop->calls.size(), 2u) << "replacing drops the scene-bound calls too";
}

TEST_F(PointerEventsTest, AFailingListenerIsLoggedAndTheOthersStillRun) {
    engine::LogCapture logs;
    Button* button = MakeButton(canvas, "Button", {0, 0}, {100, 100}, nullptr);
    // Ends at 1: the listener after the throwing one adds 1, and the one that would add 100 is
    // removed before its turn.
    int after = 0;
    button->OnClick().AddListener([] { throw std::runtime_error("boom"); });
    button->OnClick().AddListener([&] { ++after; });
    // A listener removing a later one: that one is skipped.
    engine::SceneEvent<>::ListenerId later = 0;
    button->OnClick().AddListener([&] { button->OnClick().RemoveListener(later); });
    later = button->OnClick().AddListener([&] { after += 100; });
    auto* gone = engine::GameObject::Create("Gone");
    button->OnClick().m_PersistentCalls.push_back(
        {.m_Target = gone, .m_MethodName = "SetActive", .m_Mode = engine::PersistentListenerMode::Bool});
    // The target exists here but has no method of this name, so the call is logged as an error and
    // the click goes on.
    button->OnClick().m_PersistentCalls.push_back({.m_Target = button, .m_MethodName = "NoSuchMethod"});
    engine::Object::Destroy(gone);  // a destroyed target is skipped quietly
    script->TapAt(centre);
    RunScript();
    EXPECT_EQ(after, 1);
    EXPECT_EQ(logs.Count(engine::LogType::Error, "Exception in an event listener: boom"), 1u);
    EXPECT_EQ(logs.Count(engine::LogType::Error, "Scene-bound call 'NoSuchMethod' on 'Button' found no such method for its argument"),
              1u);
    // Two errors in all, one from the exception and one from the unknown method, so the destroyed
    // target added none.
    EXPECT_EQ(logs.Lines(engine::LogType::Error).size(), 2u);
}

TEST_F(PointerEventsTest, AHandlerThatHidesTheScreenMidClickIsSafe) {
    auto* screen = engine::UI::RectTransform::Create("Screen", canvas->GetTransform());
    Button* close = MakeButton(screen, "Close", {0, 0}, {100, 100}, nullptr);
    int closed = 0;
    // This runs while the event system is still handling the click. It switches off both the
    // button's own screen and that event system, so the rest of the click has to cope with both
    // being inactive.
    close->OnClick().AddListener([&] {
        ++closed;
        screen->GetGameObject()->SetActive(false);
        engine::UI::EventSystem::Current()->GetGameObject()->SetActive(false);
    });
    script->TapAt(centre);
    // The remaining frames run with the event system switched off.
    RunScript();
    EXPECT_EQ(closed, 1);
    engine::UI::EventSystem::Current();  // none now; nothing crashed
}

}  // namespace
