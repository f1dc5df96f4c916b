/*
 * Plays through the dummy ad providers as a tester would: loads that take a configured time,
 * either silently or with a prompt on screen, and adverts that are pages with buttons to press.
 * Two sources of time are in use: silent loads follow the manual clock, which a test advances
 * itself, while prompts follow the engine's frames. Input goes through a scripted tap that needs
 * further frames to play out. What a provider raises is gathered as lines of text, so the tests
 * can compare content and order together.
 */
#include <gtest/gtest.h>

#include "engine/Content.h"
#include "engine/Input/ScriptedInput.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/UI/EventSystem.h"
#include "engine/UI/UIInspector.h"
#include "engine/rendering/Screen.h"
#include "platform/tasks/ManualClock.h"
#include "sdk/ads/Dummy/DummyAdProviders.h"
#include "sdk/ads/Dummy/LoadAdPrompts.h"
#include "support/sdk/AdMediationFixture.h"
#include "support/sdk/AwaitTask.h"

using namespace Nuvio::Sdk;
using namespace Nuvio::Sdk::Ads::Dummy;
using namespace std::chrono_literals;
using engine::UI::Doc::IntegerField;
using engine::UI::Doc::TextField;

namespace {

// What a provider raised, as "Event unit placement [reward]".
class Events {
public:
    // Subscribes to the events the provider has: banners lack the show events and only rewarded
    // providers have a reward, so the requires checks leave those out at compile time. The
    // handlers keep a pointer to this object, which must therefore stay in place for as long as
    // the provider can raise events.
    template <class P>
    void Follow(P& p) {
        Add(p.AdLoaded(), "AdLoaded");
        Add(p.AdLoadFailed(), "AdLoadFailed");
        if constexpr (requires { p.AdShown(); }) {
            Add(p.AdShown(), "AdShown");
            Add(p.AdShowFailed(), "AdShowFailed");
            Add(p.AdHidden(), "AdHidden");
        }
        Add(p.AdClicked(), "AdClicked");
        if constexpr (requires { p.AdRewardEarned(); }) {
            p.AdRewardEarned().Add(Ads::AdEvent<const Ads::IAdInfo&, const Ads::IAdReward&>::Handler(
                [this](const Ads::IAdInfo& i, const Ads::IAdReward& r) {
                    // Gives unit, reward name, amount and placement, as in "AdRewardEarned rv-1
                    // gems 50 shop".
                    lines.push_back("AdRewardEarned " + i.AdUnitId() + " " + r.Name() + " " + std::to_string(r.Amount()) +
                                    " " + r.AdPlacementName());
                }));
        }
    }
    void Add(Ads::AdEvent<const Ads::IAdInfo&>& ev, std::string name) {
        // The name is captured by value because the handler is called long after this function has
        // returned.
        ev.Add(Ads::AdEvent<const Ads::IAdInfo&>::Handler([this, name](const Ads::IAdInfo& i) {
            lines.push_back(name + " " + i.AdUnitId() + " " + i.PlacementName().value_or("-"));
        }));
    }
    std::vector<std::string> lines;
};

// Sets up an engine with real page assets, an event system and scripted input, so that pages are
// built, found by element name and tapped as in the running game.
class DummyAdsTest : public Testing::AdMediationFixture {
protected:
    void SetUp() override {
        AdMediationFixture::SetUp();
        // Pages are loaded from the game's content folder. Unloading the resources afterwards
        // keeps assets cached by an earlier test from being used.
        engine::Content::SetRoot(OUTPOST_CONTENT_DIR);
        engine::Resources::UnloadAll();
        engine::Screen::SetResolution(1080, 1920);
        engine::GameObject::Create("EventSystem")->AddComponent<engine::UI::EventSystem>();
        m_Script = engine::ScriptedInput::Install();
    }
    void TearDown() override {
        // Undoes the pause that the prompt test sets; the time scale is global and would otherwise
        // slow or stop the tests that follow.
        engine::Time::SetTimeScale(1.0f);
        engine::Screen::ResetSettings();
        engine::Resources::UnloadAll();
        engine::Content::ResetRoot();
        AdMediationFixture::TearDown();
    }
    // Chooses between prompts and silent loads and fixes the durations that the tests count on: 2
    // s for banners and interstitials, 3 s for rewarded adverts. Call it before a provider loads.
    void Prompts(bool on) {
        UseConfig({{"sdk-ads-dummy", {{"ShowAdPrompts", on}, {"BannerLoadDurationInSeconds", 2},
                                      {"InterstitialLoadDurationInSeconds", 2}, {"RewardedLoadDurationInSeconds", 3}}}});
    }
    // Frames of `seconds` each until the script has run, then one more.
    void RunScript(double seconds = 0.02) {
        // The limit of 100 frames keeps a script that never becomes idle from hanging the test.
        // The extra frame lets the page react to the last input.
        for (int i = 0; i < 100 && !m_Script->Idle(); ++i) Frame(seconds);
        Frame(seconds);
    }
    // Steps the engine first and then runs the queued work, so tasks that the frame completed are
    // finished when this returns.
    void Frame(double seconds) {
        m_Runtime->Step(seconds);
        Pump();
    }
    // Types into a field of the page on screen.
    template <class Field, class Value>
    void Type(const char* name, Value value) {
        // Looks the field up by name and checks its type. A miss fails with the name in the
        // message; the assertion leaves this helper only, and the calling test goes on.
        auto match = engine::UI::UIInspector::FindElement(name);
        auto* field = dynamic_cast<Field*>(match.element);
        ASSERT_NE(field, nullptr) << name;
        field->SetValue(value);
    }
    // Follows the provider once it is initialised, so its events land in the fixture's list.
    std::shared_ptr<DummyRewardedAdProvider> Rewarded() {
        auto p = std::make_shared<DummyRewardedAdProvider>(m_Clock);
        Testing::Await(p->InitializeAsync());
        m_Events.Follow(*p);
        return p;
    }
    // A silent load on the manual clock.
    template <class P>
    void Loaded(P& provider, const std::string& id) {
        auto load = provider.LoadAdAsync(id);
        // Three seconds cover the longest of the configured durations, so this works for both
        // full-screen providers.
        m_Clock->Advance(3s);
        ASSERT_TRUE(Testing::Await(load));
    }

    std::shared_ptr<engine::ScriptedInput> m_Script;
    std::shared_ptr<platform::ManualClock> m_Clock = std::make_shared<platform::ManualClock>();
    Events m_Events;
};

TEST_F(DummyAdsTest, ASilentLoadTakesTheConfiguredTimeAndALoadedAdvertAnswersAtOnce) {
    Prompts(false);
    auto rewarded = Rewarded();
    auto load = rewarded->LoadAdAsync("rv-1");
    // Stops 100 ms short of the configured 3 s to show that the load is still open; the second
    // advance reaches exactly 3 s.
    m_Clock->Advance(2900ms);
    Pump();
    EXPECT_FALSE(load.IsCompleted());
    m_Clock->Advance(100ms);
    EXPECT_TRUE(Testing::Await(load));
    auto again = rewarded->LoadAdAsync("rv-1");
    ASSERT_TRUE(again.IsCompleted());
    EXPECT_TRUE(again.Get());
    // The second load found the advert ready and raised no further AdLoaded.
    EXPECT_EQ(m_Events.lines, std::vector<std::string>{"AdLoaded rv-1 -"});
    // The dummy looks at whether it holds an advert, not at the unit it is asked about.
    EXPECT_TRUE(rewarded->CanShowAd("anything"));
}

TEST_F(DummyAdsTest, TheRewardedPageIsPressedThroughByNameAndGrantsTheTypedReward) {
    Prompts(false);
    auto rewarded = Rewarded();
    Loaded(*rewarded, "rv-1");
    rewarded->ShowAd("rv-1", "shop");
    EXPECT_FALSE(rewarded->CanShowAd("rv-1")) << "used up as soon as the show starts";
    ASSERT_NE(rewarded->Page(), nullptr);
    // Gives the new page a frame before its fields are searched and its buttons tapped.
    Frame(0.02);
    auto* placement = dynamic_cast<TextField*>(engine::UI::UIInspector::FindElement("placement-name-field").element);
    ASSERT_NE(placement, nullptr);
    EXPECT_EQ(placement->Value(), "shop");
    // The typed values replace those on the page, and the reward must carry them together with the
    // placement of the show.
    Type<TextField>("reward-name-field", std::string("gems"));
    Type<IntegerField>("amount-field", 50);
    ASSERT_TRUE(m_Script->Tap("grant-reward-button"));
    RunScript();
    // The page is reported hidden before the reward is granted, so a listener must not take
    // AdHidden as a sign that no reward will come.
    EXPECT_EQ(m_Events.lines, (std::vector<std::string>{"AdLoaded rv-1 -", "AdShown rv-1 shop", "AdHidden rv-1 shop",
                                                        "AdRewardEarned rv-1 gems 50 shop"}));
    EXPECT_EQ(rewarded->Page(), nullptr) << "the page is gone";
    EXPECT_EQ(AdReward("gems", 50, "shop").ToString(), "AdReward { Name = gems, Amount = 50, AdPlacementName = shop }");
}

TEST_F(DummyAdsTest, EachPageButtonEndsTheShowWithItsOwnEvents) {
    struct Case {
        bool rewardedPage;
        const char* button;
        // The events that follow AdShown. A failed show therefore still reports AdShown first and
        // then AdShowFailed, without AdHidden.
        std::vector<std::string> end;
    };
    const Case cases[] = {
        {true, "close-button", {"AdHidden u p"}},
        {true, "fail-to-show-button", {"AdShowFailed u p"}},
        {false, "close-button", {"AdHidden u p"}},
        {false, "fail-to-show-button", {"AdShowFailed u p"}},
    };
    Prompts(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rewardedPage ? "rewarded " : "interstitial ") + c.button);
        // Declared before the provider's holder and so destroyed after it, which keeps the
        // handlers' target alive for as long as the provider is.
        Events events;
        // Keeps either kind of provider alive beyond its branch, while its page is on screen; the
        // untyped pointer still destroys it correctly.
        std::shared_ptr<void> keep;
        if (c.rewardedPage) {
            auto p = std::make_shared<DummyRewardedAdProvider>(m_Clock);
            Loaded(*p, "u");
            // Followed after the load, so the lists begin with AdShown.
            events.Follow(*p);
            p->ShowAd("u", "p");
            keep = p;
        } else {
            auto p = std::make_shared<DummyInterstitialAdProvider>(m_Clock);
            Loaded(*p, "u");
            events.Follow(*p);
            p->ShowAd("u", "p");
            keep = p;
        }
        Frame(0.02);
        ASSERT_TRUE(m_Script->Tap(c.button));
        RunScript();
        std::vector<std::string> expected{"AdShown u p"};
        expected.insert(expected.end(), c.end.begin(), c.end.end());
        EXPECT_EQ(events.lines, expected);
        EXPECT_FALSE(engine::UI::UIInspector::FindElement(c.button).element) << "the page removed itself";
    }
}

TEST_F(DummyAdsTest, AShowWithoutALoadedAdvertFailsAtOnce) {
    Prompts(false);
    auto interstitial = std::make_shared<DummyInterstitialAdProvider>(m_Clock);
    m_Events.Follow(*interstitial);
    interstitial->ShowAd("is-1", "menu");
    // No frame and no pump in between: the failure is raised inside ShowAd itself.
    EXPECT_EQ(m_Events.lines, std::vector<std::string>{"AdShowFailed is-1 menu"});
}

TEST_F(DummyAdsTest, APromptRunsOnRealFrameTimeAndTheTesterCanAddTimeSkipOrCancel) {
    Prompts(true);
    engine::Time::SetTimeScale(0.0f);  // a paused game neither stalls nor ends the prompt
    auto interstitial = std::make_shared<DummyInterstitialAdProvider>(m_Clock);
    m_Events.Follow(*interstitial);
    auto load = interstitial->LoadAdAsync("is-1");
    Frame(0.1);
    ASSERT_NE(LoadAdPromptContainer::Live(), nullptr);
    // Each tap adds one second. The frames for the taps last 0 s, so they use up none of the
    // prompt's time and the sum below stays exact: 0.1 + 48 * 0.1 = 4.9.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(m_Script->Tap("add-time-button"));
        RunScript(0.0);
    }
    for (int i = 0; i < 48; ++i) Frame(0.1);  // 4.9 s in all
    EXPECT_FALSE(load.IsCompleted()) << "three added seconds make a 2 s prompt run 5 s";
    // Brings the total to the full 5 s; the frame of 0 s after it lets the result and the removal
    // of the overlay come through.
    Frame(0.1);
    Frame(0.0);
    ASSERT_TRUE(load.IsCompleted());
    EXPECT_TRUE(load.Get());
    EXPECT_EQ(LoadAdPromptContainer::Live(), nullptr) << "the last prompt removes the overlay";

    // Cancel fails the load; with the advert already loaded a load answers at once anyway,
    // so a fresh provider.
    auto rewarded = Rewarded();
    auto cancelled = rewarded->LoadAdAsync("rv-1");
    Frame(0.1);
    ASSERT_TRUE(m_Script->Tap("cancel-button"));
    RunScript(0.0);
    ASSERT_TRUE(cancelled.IsCompleted());
    EXPECT_FALSE(cancelled.Get());
    // A cancelled prompt raises AdLoadFailed just as a failed load would, next to the AdLoaded of
    // the first provider.
    EXPECT_EQ(m_Events.lines, (std::vector<std::string>{"AdLoaded is-1 -", "AdLoadFailed rv-1 -"}));
}

TEST_F(DummyAdsTest, PromptsStackAndAFinishedOneKeepsItsPlaceUntilThoseAfterItFinish) {
    Prompts(true);
    auto interstitial = std::make_shared<DummyInterstitialAdProvider>(m_Clock);
    auto rewarded = Rewarded();
    auto first = interstitial->LoadAdAsync("is-1");  // 2 s
    auto second = rewarded->LoadAdAsync("rv-1");     // 3 s
    // A frame without duration builds the prompts and leaves both countdowns untouched.
    Frame(0.0);
    auto* container = LoadAdPromptContainer::Live();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->PromptContainer()->ChildCount(), 2);
    // Reaches 2.1 s, past the first prompt's 2 s but short of the second's 3 s. Ten more frames
    // make 3.1 s and finish both.
    for (int i = 0; i < 21; ++i) Frame(0.1);
    ASSERT_TRUE(first.IsCompleted());
    EXPECT_FALSE(second.IsCompleted());
    // Removing the first prompt at once would move the second one under the tester's finger, so it
    // is only made invisible and keeps its slot.
    EXPECT_EQ(container->PromptContainer()->ChildCount(), 2) << "the finished prompt stays, invisible";
    EXPECT_FALSE(container->PromptContainer()->ElementAt(0)->Visible());
    for (int i = 0; i < 10; ++i) Frame(0.1);
    ASSERT_TRUE(second.IsCompleted());
    // With the last prompt finished the overlay is gone, so the container pointer from above must
    // not be used any more.
    EXPECT_EQ(LoadAdPromptContainer::Live(), nullptr);
    EXPECT_EQ(LoadAdPromptContainer::UsageCount(), 0);
}

TEST_F(DummyAdsTest, ABannerIsHiddenAfterItsLoadSitsAtItsPositionAndReportsClicks) {
    Prompts(false);
    // The area starts at 60 and is 1800 high on a screen of 1920, which leaves 1920 - 60 - 1800 =
    // 60 at the top.
    engine::Screen::SetSafeArea(engine::Rect(0, 60, 1080, 1800));  // 60 below, 60 above
    auto banner = std::make_shared<DummyBannerAdProvider>(m_Clock);
    auto init = banner->InitializeAsync();
    Frame(0.02);  // the template arrives at the end of the frame
    ASSERT_TRUE(init.IsCompleted());
    m_Events.Follow(*banner);
    auto load = banner->LoadAdAsync("bn-1", "home", Ads::BannerStyle(Ads::BannerPosition::Bottom, {1, 0, 0, 1}));
    m_Clock->Advance(2s);
    ASSERT_TRUE(Testing::Await(load));
    // The dummy holds one banner and ignores the unit passed to it, which is why "x" works
    // throughout although bn-1 was loaded.
    EXPECT_TRUE(banner->CanShowAd("x"));
    EXPECT_EQ(banner->GetAdRect("x"), Ads::AdRect{}) << "hidden until shown";
    banner->ShowAd("x");
    // The shown banner needs a frame of layout before its rectangle has a size; the same goes for
    // the change of style below.
    Frame(0.02);
    const Ads::AdRect bottom = banner->GetAdRect("x");
    EXPECT_EQ(bottom.x, 0);
    EXPECT_GT(bottom.height, 0);
    EXPECT_EQ(bottom.y, 60) << "above the bottom inset";
    banner->SetAdStyle("x", Ads::BannerStyle(Ads::BannerPosition::Top, {0, 0, 1, 1}));
    Frame(0.02);
    const Ads::AdRect top = banner->GetAdRect("x");
    // Rectangles count from the bottom of the screen, so the banner's upper edge is y plus height
    // and must sit at 1860.
    EXPECT_EQ(top.y + top.height, 1920 - 60) << "below the top inset";
    ASSERT_TRUE(m_Script->Tap("banner"));
    RunScript();
    // The click names the unit and placement of the load, not the "x" given to ShowAd.
    EXPECT_EQ(m_Events.lines, (std::vector<std::string>{"AdLoaded bn-1 home", "AdClicked bn-1 home"}));
    banner->DestroyAd("x");
    EXPECT_FALSE(banner->CanShowAd("x"));
    // Destroying the banner forgets the load, and showing it then is treated as a misuse that
    // throws, whereas a full-screen show without an advert raises AdShowFailed.
    EXPECT_THROW(banner->ShowAd("x"), std::logic_error);
}

}  // namespace
