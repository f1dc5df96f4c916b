/*
 * Shows, taps and refreshes the buttons that hang over world elements, then checks their look,
 * whether they can be pressed and how often they suggest a video. In the upgrade tests a
 * ButtonZone links player and button: trigger callbacks become Show and Hide, and presses come
 * back as a count of actions. The bonus, pickup and shop buttons are driven directly through their
 * own methods. Suggestions are counted by name through Suggested, so those tests depend on the
 * order of their steps and each expected number builds on the one before.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ContentLog.h"
#include "engine/LayerMask.h"
#include "engine/TypeRegistration.h"
#include "engine/physics/SphereCollider.h"
#include "game/ui/world/WorldWidgetFixture.h"
#include "gameplay/player/ITrigger.h"
#include "ui/World/IAPButtonUI.h"
#include "ui/World/RVButtonUI.h"
#include "ui/World/WorldBonusUI.h"
#include "ui/World/WorldButtonUI.h"
#include "ui/World/WorldUpgradeUI.h"

// An element's zone as machines have it: its world button shows while the astronaut stands
// in the zone, and a tap on the button counts as the element's action.
class ButtonZone : public engine::Behaviour, public ITrigger {
public:
    // OnEnter and OnExit both test this, so the zone may exist before Attach, or without any
    // button when the spawn fails.
    engine::Ref<WorldButtonUI> m_Button;
    int32_t m_Actions = 0;
    engine::Subscription m_Listener;

    // The listener captures this zone, which is why OnDestroy unsubscribes: a later press must not
    // reach a zone that is gone.
    void Attach(WorldButtonUI* _Button) {
        m_Button = _Button;
        m_Listener = _Button->onButton.Subscribe([this] { ++m_Actions; });
    }
    bool IsActive() override { return true; }
    void OnEnter() override {
        // False asks for the gradual fade; the tests pass true when they need the end state at
        // once.
        if (m_Button) m_Button->Show(false);
    }
    void OnStopInside() override {}
    void OnExit() override {
        if (m_Button) m_Button->Hide(false);
    }
    bool IsSafeZone() override { return false; }
    void OnDestroy() override { m_Listener.Unsubscribe(); }
};
OUTPOST_REGISTER_COMPONENT(ButtonZone)

namespace {

class WorldButtonsTest : public worldui::WorldWidgetTest {
protected:
    // An extractor ahead of the astronaut with its upgrade button and its zone.
    WorldUpgradeUI* Extractor() {
        // The element's name is the first part of the path given to Tap, so renaming it here
        // breaks those lookups.
        m_Machine = Element("Extractor", {0.0f, 0.0f, 4.0f});
        m_Machine->SetLayer(engine::LayerMask::NameToLayer("Trigger"));
        m_Collider = m_Machine->AddComponent<engine::SphereCollider>();
        m_Collider->SetIsTrigger(true);
        m_Zone = m_Machine->AddComponent<ButtonZone>();
        // The result may be null. The zone then stays unattached and the null goes back to the
        // test, which asserts on it before going on.
        auto* button = Spawn<WorldUpgradeUI>("WorldUpgradeButton", m_Machine->GetTransform());
        if (button) m_Zone->Attach(button);
        return button;
    }
    // The callback is called directly and the player doesn't move. Enter and Exit pass m_Collider,
    // so Extractor has to run first.
    void Enter() { m_Player->OnTriggerEnter(m_Collider); }
    void Exit() { m_Player->OnTriggerExit(m_Collider); }
    static float Alpha(WorldButtonUI* _Button) { return _Button->m_CanvasGroup->Alpha(); }

    engine::GameObject* m_Machine = nullptr;
    engine::SphereCollider* m_Collider = nullptr;
    ButtonZone* m_Zone = nullptr;
};

TEST_F(WorldButtonsTest, TheButtonAppearsInItsZoneAndATapReachesItsAction) {
    WorldUpgradeUI* button = Extractor();
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->GetGameObject()->ActiveSelf());  // hidden at creation
    EXPECT_FALSE(Tap("Extractor/WorldUpgradeButton/Button"));       // nothing to tap on screen

    Enter();
    EXPECT_TRUE(button->IsVisible());
    Seconds(0.3);  // a quarter-second fade
    EXPECT_FLOAT_EQ(Alpha(button), 1.0f);
    EXPECT_TRUE(button->m_CanvasGroup->Interactable());
    ASSERT_TRUE(Tap("Extractor/WorldUpgradeButton/Button"));
    EXPECT_EQ(m_Zone->m_Actions, 1);

    Exit();
    // This holds before any frame has run, so the block on taps starts with Hide itself and not at
    // the end of the fade.
    EXPECT_FALSE(button->m_CanvasGroup->Interactable());  // no taps while it fades out
    Seconds(0.3);
    EXPECT_FALSE(button->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(Tap("Extractor/WorldUpgradeButton/Button"));
    EXPECT_EQ(m_Zone->m_Actions, 1);
}

// Covers presses while the player is blocked, then a fade that is interrupted twice. Press is
// called on the button directly, so a block has to be respected by the button itself and not just
// by the screen tap.
TEST_F(WorldButtonsTest, ABlockedAstronautCannotTapAndShowingTwiceOrHidingMidFadeKeepsTheAlpha) {
    WorldUpgradeUI* button = Extractor();
    ASSERT_NE(button, nullptr);
    button->Show(true);
    EXPECT_FLOAT_EQ(Alpha(button), 1.0f);
    m_Player->SetBlocked(true, false, "Dialog");
    EXPECT_FALSE(button->m_Button->Enabled());
    button->m_Button->Press();
    EXPECT_EQ(m_Zone->m_Actions, 0);
    // The block is lifted under the same name it was set with, and the next press counts again.
    m_Player->SetBlocked(false, false, "Dialog");
    button->m_Button->Press();
    EXPECT_EQ(m_Zone->m_Actions, 1);

    // An instant hide gives the fade a known start. After 0.1 s of a quarter-second fade the alpha
    // would be about 0.4 if linear; the wide 0.2 to 0.8 window also allows for easing and frame
    // steps.
    button->Hide(true);
    button->Show(false);
    Seconds(0.1);
    const float reached = Alpha(button);
    EXPECT_GT(reached, 0.2f);
    EXPECT_LT(reached, 0.8f);
    button->Show(false);  // already showing: the fade goes on
    Frames(1);
    // A second Show that began again from zero would be below the earlier value after a single
    // frame.
    EXPECT_GT(Alpha(button), reached);
    const float before = Alpha(button);
    button->Hide(false);  // fades out from where it was
    Frames(1);
    // One frame into the fade-out the alpha has to lie between zero and its last value, which
    // rules out a jump to either end.
    EXPECT_LT(Alpha(button), before);
    EXPECT_GT(Alpha(button), 0.0f);
    Seconds(0.3);
    EXPECT_FALSE(button->GetGameObject()->ActiveSelf());
}

TEST_F(WorldButtonsTest, TheUpgradeButtonShowsOneWayToPay) {
    WorldUpgradeUI* button = Extractor();
    ASSERT_NE(button, nullptr);
    struct Case {
        bool buyable, video, ticket;
        bool interactable;
        const char* sprite;
        bool ticketShown, videoShown;
    };
    // The rows fix the priority: a price the player can pay wins, then a ticket, then a video. The
    // second row has both ticket and video and expects only the ticket. With none of them the
    // video look stays, but the button is disabled and shows loading.
    const Case cases[] = {
        {true, false, false, true, "WorldButtonGreen", false, false},
        {false, true, true, true, "WorldButtonTicket", true, false},
        {false, true, false, true, "WorldButtonVideo", false, true},
        {false, false, false, false, "WorldButtonVideo", false, true},
    };
    button->Show(true);
    // The same button goes through all rows, so each refresh must also clear what the last one
    // showed: the ticket container from row two has to be off in row three.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("buyable ") + (c.buyable ? "1" : "0") + " video " + (c.video ? "1" : "0") +
                     " ticket " + (c.ticket ? "1" : "0"));
        button->RefreshUpgrade(4, nullptr, 1200, c.buyable, c.video, c.ticket);
        EXPECT_EQ(button->m_Level->GetText(), "LVL 4");
        EXPECT_EQ(button->m_Button->Interactable(), c.interactable);
        // The loading mark and the price exclude each other, so the price text is compared only
        // when it is on show.
        EXPECT_EQ(button->m_RVLoadingGo->ActiveSelf(), !c.interactable);
        EXPECT_EQ(button->m_CurrencyPrice->GetGameObject()->ActiveSelf(), c.interactable);
        if (c.interactable) {
            EXPECT_EQ(button->m_CurrencyPrice->GetText(), "1200");
        }
        EXPECT_EQ(button->m_ButtonImage->GetSprite()->Name(), c.sprite);
        EXPECT_EQ(button->m_RVTicketContainer->ActiveSelf(), c.ticketShown);
        EXPECT_EQ(button->m_RVVideoContainer->ActiveSelf(), c.videoShown);
    }
}

// The expected count runs 0, 1, 1, 2, 3, 4, 4. It rises when the video option newly appears on a
// shown button, or when the button appears with the option already set; repeating the same refresh
// adds nothing.
TEST_F(WorldButtonsTest, AVideoOfferIsSuggestedOncePerAppearanceOfTheOptionOrTheButton) {
    WorldUpgradeUI* button = Extractor();
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->rvName, "ExtractorUpgrade");
    button->RefreshUpgrade(2, nullptr, 50, false, true, false);  // hidden: not reported
    EXPECT_EQ(Suggested("ExtractorUpgrade"), 0);

    // The option set while the button was hidden is remembered, so showing the button is what
    // reports it.
    Enter();
    Seconds(0.3);
    EXPECT_EQ(Suggested("ExtractorUpgrade"), 1);  // the button came with the option shown
    button->RefreshUpgrade(2, nullptr, 50, false, true, false);
    EXPECT_EQ(Suggested("ExtractorUpgrade"), 1);  // still the same appearance
    // Being buyable takes the option away, which makes the next refresh a new appearance.
    button->RefreshUpgrade(2, nullptr, 50, true, true, false);  // buyable: no video option
    button->RefreshUpgrade(2, nullptr, 50, false, true, false);
    EXPECT_EQ(Suggested("ExtractorUpgrade"), 2);

    Exit();
    Seconds(0.3);
    Enter();
    Seconds(0.3);
    EXPECT_EQ(Suggested("ExtractorUpgrade"), 3);

    // Clearing the flag affects options that appear from now on. The one already up still counts
    // when the button returns, giving 4, but taking it away and bringing it back leaves the count
    // at 4.
    button->shouldLogRvSuggested = false;
    Exit();
    Seconds(0.3);
    Enter();
    Seconds(0.3);
    EXPECT_EQ(Suggested("ExtractorUpgrade"), 4);  // the option shown before still counts
    button->RefreshUpgrade(2, nullptr, 50, true, true, false);
    button->RefreshUpgrade(2, nullptr, 50, false, true, false);
    EXPECT_EQ(Suggested("ExtractorUpgrade"), 4);
}

// The video offer and the running bonus share one button. While the bonus container is up, even a
// ready video isn't reported.
TEST_F(WorldButtonsTest, TheBonusButtonNeverSuggestsWhileItsBonusRuns) {
    engine::GameObject* machine = Element("Extractor", {0.0f, 0.0f, 4.0f});
    auto* bonus = Spawn<WorldBonusUI>("WorldBonusButton", machine->GetTransform());
    ASSERT_NE(bonus, nullptr);
    bonus->Show(true);
    bonus->EnableBonusContainer();
    // The first argument stands for a ticket and the second for a ready video, so this would be a
    // valid offer if the bonus weren't running.
    bonus->RefreshRV(false, true);
    EXPECT_EQ(Suggested("ExtractorSpeedBonus"), 0);
    bonus->RefreshBonus(0.25f, "12s");
    EXPECT_FLOAT_EQ(bonus->m_BonusFillImage->FillAmount(), 0.25f);
    EXPECT_EQ(bonus->m_BonusDesc->GetText(), "12s");
    EXPECT_FALSE(bonus->m_RVContainer->ActiveSelf());

    // Bringing the offer back and then hiding and showing the button adds one suggestion in all,
    // not two.
    bonus->EnableRVContainer();
    bonus->Hide(true);
    bonus->Show(true);  // the offer is back and the button appears again
    EXPECT_EQ(Suggested("ExtractorSpeedBonus"), 1);

    bonus->RefreshRV(true, true);  // a ticket: no video to suggest
    EXPECT_EQ(bonus->m_ButtonImage->GetSprite()->Name(), "WorldButtonTicket");
    EXPECT_TRUE(bonus->m_RVTicketContainer->ActiveSelf());
    EXPECT_TRUE(bonus->m_Button->Interactable());
    bonus->RefreshRV(false, false);  // no ticket, no video: loading
    EXPECT_TRUE(bonus->m_RVLoadingGo->ActiveSelf());
    EXPECT_FALSE(bonus->m_Button->Interactable());
    // Neither the ticket nor the loading state was an offer to watch a video, so the count hasn't
    // moved.
    EXPECT_EQ(Suggested("ExtractorSpeedBonus"), 1);
}

TEST_F(WorldButtonsTest, TheVideoButtonOfAPickupShowsItsContainerForEachState) {
    engine::GameObject* pickup = Element("BonusPickup", {0.0f, 0.0f, 3.0f});
    auto* button = Spawn<RVButtonUI>("RVButton", pickup->GetTransform());
    ASSERT_NE(button, nullptr);
    struct Case {
        bool video, limit, autoTrigger;
        bool interactable;
        const char* sprite;
        engine::UI::Image::Type type;
        bool normal, loading, limitShown;
    };
    using T = engine::UI::Image::Type;
    // A reached limit outweighs a ready video and leaves the button pressable, while a missing
    // video disables it. The automatic trigger keeps the normal container but changes both the
    // sprite and the image type.
    const Case cases[] = {
        {true, false, false, true, "WorldButtonVideo", T::Sliced, true, false, false},
        {false, false, false, false, "WorldButtonVideo", T::Sliced, false, true, false},
        {true, true, false, true, "WorldButtonGrey", T::Sliced, false, false, true},
        {true, false, true, true, "WorldButtonAutoFill", T::Filled, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sprite) + (c.video ? " video" : "") + (c.limit ? " limit" : ""));
        // Starting each row from the ticket layout proves that SetRVLayout turns the ticket
        // container off itself.
        button->SetRVTicketLayout();
        button->SetRVLayout(c.video, c.limit, c.autoTrigger);
        EXPECT_EQ(button->m_Button->Interactable(), c.interactable);
        EXPECT_EQ(button->m_ButtonImage->GetSprite()->Name(), c.sprite);
        EXPECT_EQ(button->m_ButtonImage->GetType(), c.type);
        EXPECT_FALSE(button->m_RVTicketContainer->ActiveSelf());
        EXPECT_EQ(button->m_RVNormalContainer->ActiveSelf(), c.normal);
        EXPECT_EQ(button->m_RVLoadingContainer->ActiveSelf(), c.loading);
        EXPECT_EQ(button->m_RVLimitReachedContainer->ActiveSelf(), c.limitShown);
    }
    button->SetRVTicketLayout();
    EXPECT_TRUE(button->m_RVTicketContainer->ActiveSelf());
    EXPECT_FLOAT_EQ(button->m_ButtonImage->PixelsPerUnitMultiplier(), 12.0f);

    // Without a description the containers move up; the timer marks follow the timed flag.
    const float before = button->m_RVNormalContainer->GetTransform()->Position().y;
    // The empty description lifts the containers by the 0.3 passed in.
    button->InitButton(nullptr, "Speed", "", 40.0f, 0.3f, false);
    EXPECT_NEAR(button->m_RVNormalContainer->GetTransform()->Position().y, before + 0.3f, 1e-4f);
    EXPECT_FALSE(button->m_NormalTimerImg->ActiveSelf());
    button->InitButton(nullptr, "Speed", "Run faster", 40.0f, 0.3f, true);
    // The lift is applied once and stays: a later call with a description neither lowers the
    // containers nor adds another 0.3.
    EXPECT_NEAR(button->m_RVNormalContainer->GetTransform()->Position().y, before + 0.3f, 1e-4f);
    EXPECT_TRUE(button->m_TicketTimerImg->ActiveSelf());
}

TEST_F(WorldButtonsTest, ThePaidButtonPutsSpritesInItsDescriptionAndWaitsForTheShop) {
    engine::GameObject* pickup = Element("BonusPickup", {0.0f, 0.0f, 3.0f});
    auto* button = Spawn<IAPButtonUI>("IAPButton", pickup->GetTransform());
    ASSERT_NE(button, nullptr);
    button->InitButton(nullptr, "Workers", "Two more", 44.0f, "$1.99");
    EXPECT_EQ(button->m_BonusPrice->GetText(), "$1.99");

    struct Case {
        std::string desc;
        std::vector<std::string> names;
        std::string expected;
    };
    // Markers are filled from left to right, one for each name. Surplus names are dropped, surplus
    // markers stay in the text, and a name that itself contains %i is not filled again.
    const Case cases[] = {
        {"Get %i and %i", {"Wood", "Gold"}, "Get <sprite name=\"Wood\"> and <sprite name=\"Gold\">"},
        {"Get %i", {"Wood", "Gold"}, "Get <sprite name=\"Wood\">"},
        {"Get %i and %i", {"Wood"}, "Get <sprite name=\"Wood\"> and %i"},
        {"Get %i", {"%i"}, "Get <sprite name=\"%i\">"},
    };
    for (const Case& c : cases) {
        button->InitIconDesc(c.desc, c.names, "BonusIcons");
        EXPECT_EQ(button->m_Desc->GetText(), c.expected) << c.desc;
    }
    button->InitIconDesc("Ignored %i", {}, "BonusIcons");  // no names: the text stays
    // With an empty name list the text of the last row is still there, which is why this expects a
    // literal %i.
    EXPECT_EQ(button->m_Desc->GetText(), "Get <sprite name=\"%i\">");
    EXPECT_EQ(button->m_Desc->SpriteAsset(), "BonusIcons");

    // False stands for a shop that isn't ready: the button can't be pressed and its normal content
    // is hidden.
    button->SetIAPLayout(false);
    EXPECT_FALSE(button->m_Button->Interactable());
    EXPECT_FALSE(button->m_NormalContainer->ActiveSelf());
    button->SetIAPLayout(true);
    EXPECT_TRUE(button->m_Button->Interactable());
    EXPECT_EQ(button->m_ButtonImage->GetSprite()->Name(), "WorldButtonGreen");
}

// Loads and instantiates each listed template by name from one folder. The list is kept by hand,
// so a new template is covered only once its name is added here.
TEST_F(WorldButtonsTest, EveryWorldTemplateLoadsCleanly) {
    engine::GameObject* element = Element("Element", {0.0f, 0.0f, 3.0f});
    for (const char* name :
         {"WorldUpgradeButton", "WorldBonusButton", "RVButton", "IAPButton", "WorldBuildingInfoBubble",
          "WorldCurrencyUI", "WorldHUBCurrencyUI", "GenerateCurrencyUI", "HUBCountUI", "HUBCurrencyUI",
          "HUBWorkerMoodIndicator", "LifeBar", "BagCounter", "UpgradeTextEffect", "StatUpgradeUI",
          "BubbleSpotTimer", "RepairableTimer", "NeedGauge"}) {
        auto* original = engine::Resources::Load<engine::Template>(std::string("Templates/World/") + name);
        // A missing template ends the test, because the next line needs the pointer. A failed
        // instantiation is only recorded, so the remaining names are still tried.
        ASSERT_NE(original, nullptr) << name;
        EXPECT_NE(engine::Instantiate(original, element->GetTransform()), nullptr) << name;
    }
    // Content can log an error and still give back an object, so the log is checked as well, once
    // after the whole list.
    EXPECT_EQ(engine::ContentLog::ErrorCount(), 0);
}

}  // namespace
