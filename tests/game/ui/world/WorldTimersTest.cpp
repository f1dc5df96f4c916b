/*
 * Checks how the timers over bubble spots and repairable elements lay out their button, when they
 * suggest a video and what a press sends on. A suggestion needs a shown video button, a ready
 * video, no ticket, an enabled panel and, for the bubble timer, a model on screen; it is counted a
 * frame after these come together. That is why many checks run a frame or two before reading
 * Suggested. The last test uses a real BubbleSpot to follow a press through the rewarded video to
 * a shorter wait.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Content.h"
#include "engine/rendering/MeshRenderer.h"
#include "game/World/WorldElementFixture.h"
#include "game/ui/world/WorldWidgetFixture.h"
#include "gameplay/world/BubbleSpot.h"
#include "gameplay/world/Circle.h"
#include "ui/World/BubbleSpotTimer.h"
#include "ui/World/RendererVisibilityNotifier.h"
#include "ui/World/RepairableTimer.h"

namespace {

class WorldTimersTest : public worldui::WorldWidgetTest {
protected:
    // A bubble spot's timer ahead of the astronaut, with the spot's model and its notifier.
    BubbleSpotTimer* BubbleTimer(engine::Vector3 _At = {0.0f, 0.0f, 4.0f}) {
        // Tests place the spot through _At: the default is in view, while a large x puts it off
        // screen.
        m_Spot = Element("EastBubble", _At);
        engine::GameObject* model = engine::GameObject::Create("Model", m_Spot->GetTransform());
        model->AddComponent<engine::MeshRenderer>();
        // The notifier sits on the object with the MeshRenderer, so visibility is judged by the
        // model and not by the timer.
        m_Notifier = model->AddComponent<RendererVisibilityNotifier>();
        auto* timer = Spawn<BubbleSpotTimer>("BubbleSpotTimer", m_Spot->GetTransform());
        if (!timer) return nullptr;
        timer->SetVisibilityComponent(m_Notifier);
        timer->SetEnabled(true);
        // Each press adds its argument to m_Pressed, so tests can check both the number of presses
        // and their order.
        m_Taps = timer->onInflateButton.Subscribe([this](bool _Inflate) { m_Pressed.push_back(_Inflate); });
        return timer;
    }
    static bool Shows(WorldTimerWidget* _Timer, engine::Ref<engine::GameObject> _Go) {
        (void)_Timer;
        // A missing reference counts as not shown, and a hidden parent hides its children even
        // when they are active themselves.
        return _Go && _Go->ActiveInHierarchy();
    }
    static bool ButtonImageShown(WorldTimerWidget* _Timer) {
        return _Timer->m_ButtonRVImage && _Timer->m_ButtonRVImage->GetGameObject()->ActiveInHierarchy();
    }

    engine::GameObject* m_Spot = nullptr;
    RendererVisibilityNotifier* m_Notifier = nullptr;
    std::vector<bool> m_Pressed;
    engine::Subscription m_Taps;
};

TEST_F(WorldTimersTest, TheBubbleTimerLaysOutItsButtonForEachWayOfGoingOn) {
    BubbleSpotTimer* timer = BubbleTimer();
    ASSERT_NE(timer, nullptr);
    struct Case {
        const char* what;
        bool inflatable, display, video;
        int32_t tickets;
        bool expend, image, timerShown, ticketIcon, videoIcon, loading;
    };
    // Inflating at once wins over five tickets and a ready video, and it also hides the timer.
    // Otherwise a ticket goes before a video, and with neither the button shows loading. In the
    // last row display is false, so the ready video makes no difference and only the timer
    // remains.
    const Case cases[] = {
        {"inflate now", true, true, true, 5, true, false, false, false, false, false},
        {"ticket", false, true, true, 5, false, true, true, true, false, false},
        {"video", false, true, true, 0, false, true, true, false, true, false},
        {"loading", false, true, false, 0, false, true, true, false, false, true},
        {"timer alone", false, false, true, 0, false, false, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetTickets(c.tickets);
        timer->SetInflateButtonAvailable(c.inflatable, c.display, c.video);
        EXPECT_EQ(Shows(timer, timer->m_ButtonExpend), c.expend);
        EXPECT_EQ(ButtonImageShown(timer), c.image);
        EXPECT_EQ(Shows(timer, timer->m_TimerContainer), c.timerShown);
        // The plain timer background appears exactly when no button is displayed, whatever the
        // other inputs are.
        EXPECT_EQ(Shows(timer, timer->m_NoButtonTimerBackGround), !c.display);
        // The three icons belong to the button image, so they are compared only in the rows that
        // show it.
        if (c.image) {
            EXPECT_EQ(Shows(timer, timer->m_RVTicketIcon), c.ticketIcon);
            EXPECT_EQ(Shows(timer, timer->m_RVIcon), c.videoIcon);
            EXPECT_EQ(Shows(timer, timer->m_LoadingRV), c.loading);
        }
    }
    // One button: a tap says whether the bubble may inflate now.
    timer->SetInflateButtonAvailable(false, true, true);
    timer->m_InflateButton->Press();
    timer->SetInflateButtonAvailable(true, true, true);
    timer->m_InflateButton->Press();
    EXPECT_EQ(m_Pressed, (std::vector<bool>{false, true}));
    m_Player->SetBlocked(true, false, "Dialog");
    timer->m_InflateButton->Press();
    // The press made while the player is blocked sends nothing, so the two earlier entries are
    // still the only ones.
    EXPECT_EQ(m_Pressed.size(), 2u);
}

TEST_F(WorldTimersTest, TicketsSwitchTheLookAtOnceAndTheLastOneSpentBringsTheVideoBack) {
    BubbleSpotTimer* timer = BubbleTimer();
    ASSERT_NE(timer, nullptr);
    SetTickets(0);
    timer->SetInflateButtonAvailable(false, true, true);
    // The suggestion comes a frame after the layout change, so two frames are enough to see it and
    // to see that it isn't repeated.
    Frames(2);
    EXPECT_EQ(Suggested("BubbleTimeReduce"), 1);
    EXPECT_TRUE(Shows(timer, timer->m_RVIcon));

    SetTickets(1);  // bought one while the offer shows
    // No frame has run since SetTickets, so the timer reacts to the change itself and not to a
    // later update.
    EXPECT_TRUE(Shows(timer, timer->m_RVTicketIcon));
    EXPECT_FALSE(Shows(timer, timer->m_RVIcon));
    EXPECT_EQ(timer->m_ButtonRVImage->GetSprite()->Name(), "WorldButtonTicket");
    Frames(2);
    EXPECT_EQ(Suggested("BubbleTimeReduce"), 1);  // a ticket is no video to suggest

    // Spending the ticket makes the video a new offer, so it is suggested a second time.
    SetTickets(0);
    EXPECT_TRUE(Shows(timer, timer->m_RVIcon));
    EXPECT_EQ(timer->m_ButtonRVImage->GetSprite()->Name(), "WorldButtonVideo");
    EXPECT_EQ(Suggested("BubbleTimeReduce"), 1);  // one frame later
    Frames(1);
    EXPECT_EQ(Suggested("BubbleTimeReduce"), 2);
}

// Going from two tickets to none would bring back the video offer on a waiting bubble. Here
// inflating is available, so neither that change nor a refresh with a ready video may count.
TEST_F(WorldTimersTest, AnInflatableBubbleNeverSuggestsWhateverTheTicketsDo) {
    BubbleSpotTimer* timer = BubbleTimer();
    ASSERT_NE(timer, nullptr);
    SetTickets(0);
    timer->SetInflateButtonAvailable(true, true, true);
    SetTickets(2);
    SetTickets(0);
    timer->RefreshUI(true);
    // Three frames outlast the one-frame delay, so a late suggestion would still be caught.
    Frames(3);
    EXPECT_EQ(Suggested("BubbleTimeReduce"), 0);
    EXPECT_TRUE(Shows(timer, timer->m_ButtonExpend));
    EXPECT_FALSE(ButtonImageShown(timer));
}

TEST_F(WorldTimersTest, ABubbleOffScreenSuggestsNothingUntilItsModelComesOnScreen) {
    BubbleSpotTimer* timer = BubbleTimer({60.0f, 0.0f, 4.0f});  // far to the right
    ASSERT_NE(timer, nullptr);
    SetTickets(0);
    // One frame has to pass before the notifier's answer means anything.
    Frames(1);
    EXPECT_FALSE(m_Notifier->IsVisible());
    timer->SetInflateButtonAvailable(false, true, true);
    Frames(3);
    EXPECT_EQ(Suggested("BubbleTimeReduce"), 0);

    // The player ends up 4 units in front of the model, the same offset as with the default
    // position.
    m_Player->GetTransform()->SetPosition({60.0f, 0.0f, 0.0f});  // the camera follows
    Frames(1);  // the model is seen: the check runs one frame later
    EXPECT_TRUE(m_Notifier->IsVisible());
    EXPECT_EQ(Suggested("BubbleTimeReduce"), 0);
    Frames(1);
    EXPECT_EQ(Suggested("BubbleTimeReduce"), 1);

    // No video ready, or a disabled panel: seen, but nothing to suggest.
    timer->RefreshUI(false);
    EXPECT_TRUE(Shows(timer, timer->m_LoadingRV));
    Frames(2);
    // The panel is disabled before the video becomes ready; in the other order the refresh would
    // make a valid offer first.
    timer->SetEnabled(false);
    timer->RefreshUI(true);
    Frames(2);
    EXPECT_EQ(Suggested("BubbleTimeReduce"), 1);
}

TEST_F(WorldTimersTest, TheRepairTimerSuggestsUnderItsOwnNameAndItsButtonAsksForTheCut) {
    engine::GameObject* bridge = Element("Bridge", {0.0f, 0.0f, 4.0f});
    auto* timer = Spawn<RepairableTimer>("RepairableTimer", bridge->GetTransform());
    ASSERT_NE(timer, nullptr);
    // The name is set before the button is offered, so the suggestion is counted under it.
    timer->reduceTimeSuggestedRv = "BridgeTimeReduce";
    int32_t cuts = 0;
    engine::Subscription s = timer->onRvButton.Subscribe([&cuts] { ++cuts; });
    SetTickets(0);
    timer->SetInflateButtonAvailable(true, true);
    // No frame has run since the button was offered, so the delayed check finds the panel disabled
    // and reports nothing.
    timer->SetEnabled(false);
    Frames(2);
    EXPECT_EQ(Suggested("BridgeTimeReduce"), 0);  // hidden
    // Enabling the panel is enough to bring the suggestion; the button doesn't have to be offered
    // again.
    timer->SetEnabled(true);
    Frames(2);
    EXPECT_EQ(Suggested("BridgeTimeReduce"), 1);

    timer->m_InflateButton->Press();
    EXPECT_EQ(cuts, 1);
    // Hiding the button leaves the timer with its plain background, and a ready video can't bring
    // the suggestion back.
    timer->HideButton();
    EXPECT_FALSE(ButtonImageShown(timer));
    EXPECT_TRUE(Shows(timer, timer->m_NoButtonTimerBackGround));
    timer->RefreshUI(true);
    Frames(2);
    EXPECT_EQ(Suggested("BridgeTimeReduce"), 1);  // no button, no suggestion
}

TEST_F(WorldTimersTest, TheCutCaptionNamesTheTimeOrUnlocksAtOnce) {
    BubbleSpotTimer* bubble = BubbleTimer();
    engine::GameObject* bridge = Element("Bridge", {2.0f, 0.0f, 4.0f});
    auto* repair = Spawn<RepairableTimer>("RepairableTimer", bridge->GetTransform());
    ASSERT_TRUE(bubble && repair);
    // The second argument chooses between a cut and an immediate unlock, the third between minutes
    // and hours. So 6 gives "-6h" and 1.5 with minutes gives "-1.5 min", while an unlock ignores
    // the number. The repair timer takes no unit and shows hours.
    bubble->SetRVRewardTimeReductionValue(6.0f, true, false);
    EXPECT_EQ(bubble->TimeCutCaption(), "-6h");
    bubble->SetRVRewardTimeReductionValue(1.5f, true, true);
    EXPECT_EQ(bubble->TimeCutCaption(), "-1.5 min");
    bubble->SetRVRewardTimeReductionValue(1.5f, false, true);
    EXPECT_EQ(bubble->TimeCutCaption(), "Unlock now");
    repair->SetRVRewardTimeReductionValue(2.0f, true);
    EXPECT_EQ(repair->TimeCutCaption(), "-2h");
    repair->SetTimer("00:12:00");
    EXPECT_EQ(repair->TimerText(), "00:12:00");
}

TEST_F(WorldTimersTest, TheTimerGrowsWithTheZoom) {
    BubbleSpotTimer* timer = BubbleTimer();
    ASSERT_NE(timer, nullptr);
    // The scale is read before zooming because the expected growth is a factor: three times
    // whatever the template starts with.
    const float base = timer->GetTransform()->LocalScale().x;
    m_Camera->ZoomOut(nullptr);
    Seconds(1.1);
    EXPECT_FLOAT_EQ(timer->GetTransform()->LocalScale().x, base * 3.0f);
}

// The game's own timer template on a bubble spot of a planet: a video cut taken from its
// button shortens the wait.
class BubbleTimerCutTest : public worldtest::WorldElementTest {};

TEST_F(BubbleTimerCutTest, AVideoTakenFromTheTimerShortensTheRemainingTime) {
    Remote();
    CreateAdManager();
    // The circle and gauge are loaded before the content root changes, because the timer template
    // after it has to come from the game's own content.
    engine::Template* circle = Template("World/TestCircle");
    engine::Template* gauge = Template("World/TestGauge");
    engine::Content::SetRoot(OUTPOST_CONTENT_DIR);  // the rest from the game's content
    engine::Template* timerTemplate = Template("Templates/World/BubbleSpotTimer");
    ASSERT_TRUE(circle && gauge && timerTemplate);

    BubbleSpot* spot = nullptr;
    RendererVisibilityNotifier* notifier = nullptr;
    {
        // The batch lasts until the closing brace, so the spot's models, prefabs, key and level
        // are all in place when it ends.
        engine::AwakeBatch batch;
        engine::GameObject* go = engine::GameObject::Create("EastBubble", m_Root->GetTransform());
        spot = go->AddComponent<BubbleSpot>();
        spot->m_NormalModel = engine::GameObject::Create("Normal", go->GetTransform());
        spot->m_TouchedModel = engine::GameObject::Create("Touched", go->GetTransform());
        notifier = spot->m_NormalModel->AddComponent<RendererVisibilityNotifier>();
        spot->m_CirclePrefab = circle;
        spot->m_TimerUIPrefab = timerTemplate;
        spot->m_DisplayNeedCompletionZonePrefab = gauge;
        spot->RemoteConfigBubbleKey = "EastBubble";
        BubbleSpot::SpotLevel level;
        level.m_NeedCurrency = MakeNeed("EastBubbleNeed0", go, {NeedCurrency::Need(m_Wood.get(), 5)});
        level.m_InflateRadius = 4.0f;
        // The 90 minutes leave enough waiting time for a cut to be seen without ending the wait.
        level.m_ExpendTimerInMinutes = 90.0f;
        spot->m_Levels.push_back(level);
    }
    spot->Initialize(nullptr);
    LevelReady();
    Frames(1);
    spot->Revive(true);
    // Five Wood pays the level's whole need, which starts the wait before inflating. The timer and
    // its cut button are expected only from this point.
    Give(spot->GetNeedCurrency(), m_Wood.get(), 5);
    Frames(1);
    ASSERT_TRUE(spot->IsInflatePending());
    BubbleSpotTimer* timer = spot->GetTimerUI();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->IsTimeCutShown());
    EXPECT_EQ(timer->m_VisibilityComponent.Get(), notifier);  // the spot hands its model's notifier over
    const double before = spot->GetRemainingTime().TotalMinutes();

    timer->m_InflateButton->Press();
    // The press only opens the rewarded video. The test then completes it by hand, and the
    // remaining time is read after that.
    ASSERT_FALSE(m_Ads.Rewarded->m_Shows.empty());
    EXPECT_EQ(m_Ads.Rewarded->m_Shows.back(), "BubbleTimeReduce");
    m_Ads.Rewarded->Complete();
    // The drop must be more than a minute, far more than the test's own frames could use up. The
    // check below it makes sure some of the wait is left.
    EXPECT_LT(spot->GetRemainingTime().TotalMinutes(), before - 1.0);
    EXPECT_GT(spot->GetRemainingTime().TotalMinutes(), 0.0);
}

}  // namespace
