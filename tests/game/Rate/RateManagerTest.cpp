/*
 * Drives RateManager between its two neighbours: RatePrompt, which holds the settings, the launch
 * and play-time counts and the opened URLs, and RatePopUpView, which shows the screen. The manager
 * takes its settings from the prompt, tests the display conditions and shows the view; a click on
 * the send button comes back as a URL recorded by the prompt. Tests put settings in the prompt
 * before they call the manager. Starting the scene again stands for a new launch, because the
 * prompt outlives the scene while the view and manager do not.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Content.h"
#include "engine/Debug.h"
#include "engine/Resources.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "framework/Rate/RateGameSettingsData.h"
#include "flow/Rate/RateManager.h"
#include "flow/Services/ServicesRegistration.h"
#include "platform/culture/DateTime.h"
#include "platform/device/RatePrompt.h"
#include "support/platform/TempDir.h"
#include "ui/Views/RatePopUpView.h"

using platform::RateGameSettings;
using platform::RatePrompt;

namespace {

// RatePrompt and the clock are shared by the whole process, so both are put back after each test,
// once the runtime that uses them is gone.
class RateManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        RatePrompt::Instance().Reset();
        StartScene();
    }
    void TearDown() override {
        m_Runtime.reset();
        RatePrompt::Instance().Reset();
        platform::DateTime::SetClock(nullptr);
    }

    // A fresh "Game" scene: the rating screen and the manager, started.
    void StartScene() {
        // Assigning the new runtime directly would build it while the old one was still alive;
        // resetting first means there is never more than one.
        m_Runtime.reset();
        m_Runtime = std::make_unique<engine::Runtime>();
        m_View = engine::GameObject::Create("RatePopUpView")->AddComponent<RatePopUpView>();
        m_Shows = 0;
        // OnShow belongs to the class and not to one view, so it outlives the scene. The
        // subscription member is replaced and the count zeroed at each start, so m_Shows counts
        // the current scene only.
        m_ShowSubscription = RatePopUpView::OnShow.Subscribe([this] { ++m_Shows; });
        m_Rate = engine::GameObject::Create("RateManager")->AddComponent<RateManager>();
        m_Runtime->Step(1.0 / 60.0);
    }
    // With the default arguments no custom-event condition applies, so the popup may show at once.
    static RateGameSettings Settings(int32_t minCustomEvents = 0, bool useCustomEvents = false) {
        RateGameSettings s;
        s.firstShow.useCustomEvents = useCustomEvents;
        s.firstShow.minCustomEvents = minCustomEvents;
        s.storeBundleId = "com.outpost.game";
        return s;
    }

    engine::LogCapture m_Log;
    std::unique_ptr<engine::Runtime> m_Runtime;
    RatePopUpView* m_View = nullptr;
    int32_t m_Shows = 0;
    engine::Subscription m_ShowSubscription;
    RateManager* m_Rate = nullptr;
};

}  // namespace

TEST_F(RateManagerTest, StoreUrlIsThePrefixFollowedByTheBundleIdAsIs) {
    // The second id holds a space and the characters & = ? and #, which would change if the id
    // were percent-encoded.
    for (const std::string id : {"com.outpost.game", "com.outpost game&x=1?y#z"}) {
        // Also empties the list of opened URLs, so each id is compared with a list of one.
        RatePrompt::Instance().Reset();
        RateGameSettings s = Settings();
        s.storeBundleId = id;
        RatePrompt::Instance().SetSettings(s);
        StartScene();
        m_Rate->OpenUrl();
        EXPECT_EQ(RatePrompt::Instance().OpenedUrls(), std::vector<std::string>{"market://details?id=" + id});
    }
}

TEST_F(RateManagerTest, SendButtonOpensTheStorePageAndHides) {
    RatePrompt::Instance().SetSettings(Settings());
    m_Rate->ForceShowRatePopup(nullptr);
    ASSERT_TRUE(m_View->IsVisible());
    m_View->SendButtonClick();
    EXPECT_FALSE(m_View->IsVisible());
    EXPECT_EQ(RatePrompt::Instance().OpenedUrls(), std::vector<std::string>{"market://details?id=com.outpost.game"});
}

TEST_F(RateManagerTest, MissingSettingsAssetIsAFailureAndIsLookedForAgain) {
    EXPECT_FALSE(m_Rate->ShowRatePopup(nullptr));
    EXPECT_FALSE(m_Rate->CanShowRate());
    m_Rate->ForceShowRatePopup(nullptr);
    m_Rate->OpenUrl();
    EXPECT_FALSE(m_View->IsVisible());
    EXPECT_EQ(m_Shows, 0);
    EXPECT_TRUE(RatePrompt::Instance().OpenedUrls().empty());
    const std::string warning = "[RateManager] No \"RateGameSettingsData\" asset: the rating prompt is not set up";
    // One warning for each of the four calls above: a failed lookup is not remembered, and
    // starting the scene does no lookup of its own.
    EXPECT_EQ(m_Log.Count(engine::LogType::Warning, warning), 4u);

    RatePrompt::Instance().SetSettings(Settings());
    EXPECT_TRUE(m_Rate->ShowRatePopup(nullptr));
    EXPECT_TRUE(m_View->IsVisible());
    m_Rate->CanShowRate();
    // Four failed lookups and the one that succeeds in ShowRatePopup make 5; CanShowRate then uses
    // the settings already held and adds none.
    EXPECT_EQ(RatePrompt::Instance().SettingsLoads(), 5);  // loaded once found
}

TEST_F(RateManagerTest, CustomEventConditionCountsAcrossLaunches) {
    outpost::test::TempDir dir;
    RatePrompt::Instance().SetStorageFile(dir / "rate.json");
    // Three events are needed, so the two counted before the restart must be carried over for one
    // more to be enough.
    RatePrompt::Instance().SetSettings(Settings(3, true));
    StartScene();
    m_Rate->IncreaseCustomEvents();
    m_Rate->IncreaseCustomEvents();
    EXPECT_FALSE(m_Rate->CanShowRate());
    EXPECT_FALSE(m_Rate->ShowRatePopup(nullptr));
    EXPECT_FALSE(m_View->IsVisible());

    // Next launch: the package reads its saved values again.
    RatePrompt::Instance().SetStorageFile(dir / "rate.json");
    StartScene();
    // The new manager takes up the saved count. The next event brings it to 3, which meets a
    // minimum of 3.
    EXPECT_EQ(m_Rate->m_CustomEventCount, 2);
    EXPECT_FALSE(m_Rate->CanShowRate());
    m_Rate->IncreaseCustomEvents();
    EXPECT_TRUE(m_Rate->CanShowRate());
    EXPECT_TRUE(m_Rate->ShowRatePopup(nullptr));
    EXPECT_TRUE(m_View->IsVisible());
}

TEST_F(RateManagerTest, ShowWithCallbackShowsOncePerSceneAndCallbacksRunOnce) {
    RatePrompt::Instance().SetSettings(Settings());
    std::vector<std::string> calls;
    m_Rate->ShowRatePopup([&] { calls.push_back("closed"); });
    m_View->Hide();  // each show below would be seen
    // The earlier plain ShowRatePopup does not use up the one show allowed here: only
    // ShowRatePopupWithCallback is held to once per scene.
    m_Rate->ShowRatePopupWithCallback([&](RateGameChoice c) { calls.push_back("choice " + std::to_string(static_cast<int>(c))); });
    m_View->Hide();
    m_Rate->ShowRatePopupWithCallback(nullptr);
    EXPECT_EQ(m_Shows, 2);  // ShowRatePopup, then the first WithCallback only
    EXPECT_TRUE(m_Rate->m_PopUpDisplayed);

    m_Rate->ShowRatePopupWithCallback([&](RateGameChoice c) { calls.push_back("choice " + std::to_string(static_cast<int>(c))); });
    m_Rate->RatePopupWasClosed(RateGameChoice::Never);
    m_Rate->RatePopupWasClosed(RateGameChoice::Rate);
    // Two choice callbacks were passed in this scene, yet a single choice entry is expected, and
    // the second close adds nothing.
    EXPECT_EQ(calls, (std::vector<std::string>{"closed", "choice 2"}));

    StartScene();
    RatePrompt::Instance().SetSettings(Settings());
    m_Rate->ShowRatePopupWithCallback(nullptr);
    EXPECT_EQ(m_Shows, 1);  // a new scene may show it again
}

TEST_F(RateManagerTest, DisplayConditions) {
    using Conditions = RateManager::Conditions;
    RatePrompt::Instance().SetSettings(Settings());
    const auto t0 = platform::DateTime(2026, 3, 1, 12, 0, 0, 0, platform::DateTimeKind::Utc);
    // The clock stands still at t0, captured by value, so time moves only when the test sets a new
    // one.
    platform::DateTime::SetClock([t = t0.Ticks()] { return t; });
    RatePrompt::Instance().CountLaunch(platform::DateTime::Now());
    RatePrompt::Instance().CountLaunch(platform::DateTime::Now());
    RatePrompt::Instance().AddPlayTime(100.0);
    // Two launches were counted at t0, so moving the clock makes the time since opening exactly 3
    // hours.
    platform::DateTime::SetClock([t = t0.AddHours(3).Ticks()] { return t; });
    m_Rate->m_CustomEventCount = 4;

    Conditions off;
    // A condition that is switched off counts as reached, whatever the counters say.
    EXPECT_TRUE(m_Rate->IsCustomEventReached(off));
    EXPECT_TRUE(m_Rate->IsTimeSinceOpenReached(off));
    EXPECT_TRUE(m_Rate->IsTimeSinceStartReached(off));
    EXPECT_TRUE(m_Rate->IsSessionCountReached(off));

    Conditions c;
    c.useCustomEvents = c.useTimeSinceOpen = c.useInGameTime = c.useSessionCount = true;
    // The events, the time since opening and the session count are set exactly at the current
    // values, which shows that reaching the minimum is enough.
    c.minCustomEvents = 4;
    c.minTimeSinceOpen = platform::TimeSpan(3, 0, 0);
    c.minInGameMinutes = 1;  // 100 s saved + the game clock
    c.minSessionCount = 2;
    EXPECT_TRUE(m_Rate->IsCustomEventReached(c));
    EXPECT_TRUE(m_Rate->IsTimeSinceOpenReached(c));
    EXPECT_TRUE(m_Rate->IsTimeSinceStartReached(c));
    EXPECT_TRUE(m_Rate->IsSessionCountReached(c));

    // Events, time and sessions now ask for one step more than there is: 5 against 4, one second
    // past 3 hours, 3 launches against 2. Two minutes are 120 s, more than the 100 s saved plus
    // the first frame.
    c.minCustomEvents = 5;
    c.minTimeSinceOpen = platform::TimeSpan(3, 0, 1);
    c.minInGameMinutes = 2;
    c.minSessionCount = 3;
    EXPECT_FALSE(m_Rate->IsCustomEventReached(c));
    EXPECT_FALSE(m_Rate->IsTimeSinceOpenReached(c));
    EXPECT_FALSE(m_Rate->IsTimeSinceStartReached(c));
    EXPECT_FALSE(m_Rate->IsSessionCountReached(c));
    m_Runtime->RunFor(21.0);  // 100 + 20.x s of game clock
    // The saved 100 s and more than 20 s of game clock pass the 120 s asked for, so saved and
    // running time are added together.
    EXPECT_TRUE(m_Rate->IsTimeSinceStartReached(c));
}

TEST_F(RateManagerTest, TheGamesSettingsAssetIsInstalledAtStartUp) {
    RegisterLocalisationSoundAndDeviceServices();
    // Makes Install read the asset from the content instead of finding a copy loaded earlier.
    engine::Resources::UnloadAll();
    RateGameSettingsData::Install();
    auto settings = RatePrompt::Instance().LoadSettings();
    ASSERT_TRUE(settings.has_value());
    EXPECT_EQ(settings->storeBundleId, "com.outpost.game");
    EXPECT_TRUE(settings->firstShow.useCustomEvents);
    EXPECT_EQ(settings->firstShow.minCustomEvents, 3);

    // A content without the asset leaves the package without settings.
    engine::Content::SetRoot(std::string(OUTPOST_CONTENT_DIR) + "/../tests/game/content");
    engine::Resources::UnloadAll();
    // Installing again must also take away the settings from the first call, or the prompt would
    // go on using those of another content.
    RateGameSettingsData::Install();
    EXPECT_FALSE(RatePrompt::Instance().LoadSettings().has_value());
    // TearDown does not restore the content root, so it is done here. The check above is an
    // EXPECT, so a failure there still reaches this line.
    engine::Content::ResetRoot();
    engine::Resources::UnloadAll();
}
