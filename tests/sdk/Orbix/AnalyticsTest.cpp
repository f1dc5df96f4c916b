/*
 * Follows analytics events from the calls that create them through the tracker to the core that
 * stores them, and checks the ids and names they carry. The tracker moves work to the main thread:
 * a call made there is stored at once, while one from another thread waits for Pump. The fixture
 * installs a fresh core with a hand-driven clock for each test, so stored events and level history
 * start empty. The last tests cover ids and key names without the fixture.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <thread>

#include "sdk/foundation/Orbix/Analytics.h"
#include "sdk/foundation/Orbix/AnalyticsEventTracker.h"
#include "sdk/foundation/Orbix/Identifiers.h"
#include "sdk/foundation/Orbix/Orbix.h"
#include "sdk/foundation/Threading/ThreadInfo.h"
#include "support/sdk/SdkTestFixture.h"

using namespace RavuvEvora::Orbix;
using Internal::Analytics::AnalyticsCore;
using Internal::Analytics::AnalyticsEvent;
using Internal::Analytics::NamedAnalyticsEvent;
using nlohmann::ordered_json;

namespace {

class AnalyticsTest : public Nuvio::Sdk::Testing::SdkTestFixture {
protected:
    void SetUp() override {
        SdkTestFixture::SetUp();
        // The lambda reads m_Clock at each call, so assigning the field moves gameplay time
        // without waiting.
        m_Core = std::make_shared<AnalyticsCore>([this] { return m_Clock; });
        Analytics::SetCore(m_Core);
    }
    std::shared_ptr<AnalyticsCore> m_Core;
    double m_Clock = 0;
};

struct Tracked {
    std::vector<std::string> names;
    bool allOnMain = true;
    void OnTracked(const AnalyticsEvent& e) {
        names.push_back(e.EventName());
        // Can only turn from true to false, and also stays true when nothing was tracked, so tests
        // must check names as well.
        allOnMain = allOnMain && Nuvio::Sdk::Foundation::ThreadInfo::IsMainThread();
    }
};

class AdShownEvent final : public AnalyticsEvent {
public:
    AdShownEvent() : AnalyticsEvent("ads") {}
    std::string EventName() const override { return "ad_shown"; }

protected:
    // Keys pass through ToUnderscoreCase, so AdUnitId is stored as ad_unit_id. An ordered_json
    // keeps insertion order, which the comparison of the dumped text relies on.
    void AddProperties(ordered_json& data) const override {
        data[ToUnderscoreCase("AdUnitId")] = "unit-7";
        data[ToUnderscoreCase("WasClicked")] = false;
    }
};

}  // namespace

TEST_F(AnalyticsTest, TrackEventFromAPoolThreadReturnsAtOnceAndRaisesOnTheMainThreadAfterThePump) {
    Tracked tracked;
    AnalyticsEventTracker::EventTracked.Add(&tracked, &Tracked::OnTracked);
    auto event = std::make_shared<NamedAnalyticsEvent>("game", "from_pool");
    EventId returned;
    std::thread([&] { returned = AnalyticsEventTracker::TrackEvent(event); }).join();

    // The event carries its id from the start, so the pool thread gets it back without waiting for
    // the main thread.
    EXPECT_EQ(returned, event->EventId());
    EXPECT_TRUE(tracked.names.empty());
    // Neither the listener nor the core has seen the event yet: the whole tracking step is
    // deferred, not just the notification.
    EXPECT_TRUE(m_Core->Events().empty());
    Pump();
    EXPECT_EQ(tracked.names, std::vector<std::string>{"from_pool"});
    EXPECT_TRUE(tracked.allOnMain);
    ASSERT_EQ(m_Core->Events().size(), 1u);
    EXPECT_EQ(m_Core->Events()[0].Id, returned);
}

TEST_F(AnalyticsTest, TrackEventOnTheMainThreadTracksAtOnceAndAThrowingListenerIsContained) {
    // Added first, so the next listener is reached only if the exception is contained.
    AnalyticsEventTracker::EventTracked.Add([](const AnalyticsEvent&) { throw std::runtime_error("listener"); });
    Tracked tracked;
    AnalyticsEventTracker::EventTracked.Add(&tracked, &Tracked::OnTracked);
    EXPECT_NO_THROW(Analytics::GameplayStarted());
    EXPECT_EQ(tracked.names, std::vector<std::string>{"gameplay_started"});
    EXPECT_EQ(m_Log.Count(engine::LogType::Error, "Error invoking EventTracked event\nlistener"), 1u);
}

TEST_F(AnalyticsTest, LevelsAreRecordedWithGameplayTimeAndCurrentLevelFollowsTheHistory) {
    EXPECT_EQ(Analytics::CurrentLevelId(), 0);
    m_Clock = 12.5;
    Analytics::LevelStarted(3);
    m_Clock = 20;
    // Takes no level id: it closes the current level, 3, and the stored event carries that number.
    Analytics::LevelCompleted();
    Analytics::LevelStarted(4);
    // The current level is 0 with no history and otherwise that of the newest entry, here 4
    // although level 3 was completed.
    EXPECT_EQ(Analytics::CurrentLevelId(), 4);

    auto history = m_Core->LevelHistory();
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0].LevelId, 3);
    // The start time is the clock value when the level began; moving the clock to 20 for the
    // completion must not change it.
    EXPECT_EQ(history[0].StartGameplaySeconds, 12.5);
    EXPECT_TRUE(history[0].Completed);
    EXPECT_FALSE(history[1].Completed);

    auto completed = m_Core->EventsNamed("level_completed");
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0].Data["level_id"], 3);
    EXPECT_EQ(completed[0].Category, "progression");
}

TEST_F(AnalyticsTest, DesignAndResourceEventsCarryTheirNamesAndValues) {
    Orbix::Analytics().TrackDesignEvent("Checkpoint:Level_1:Bubble_2", 0.f);
    // The enumerator is stored as the text "Sink", not as a number. 5.f converts exactly to a
    // double, so the plain comparison below is reliable.
    Orbix::Analytics().TrackResourceEvent(ResourceFlowType::Sink, "Iron", 5.f, "Upgrade", "Drill");
    auto events = m_Core->Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].Category, "design");
    EXPECT_EQ(events[0].Name, "Checkpoint:Level_1:Bubble_2");
    EXPECT_EQ(events[0].Data["value"], 0.0);
    EXPECT_EQ(events[1].Category, "resource");
    EXPECT_EQ(events[1].Data["flow_type"], "Sink");
    EXPECT_EQ(events[1].Data["currency"], "Iron");
    EXPECT_EQ(events[1].Data["amount"], 5.0);
    EXPECT_EQ(events[1].Data["item_type"], "Upgrade");
    EXPECT_EQ(events[1].Data["item_id"], "Drill");
}

TEST_F(AnalyticsTest, EventDataListsPropertiesThenExtraParametersThenTheEnvironment) {
    auto event = std::make_shared<AdShownEvent>();
    event->SetExtraParameters(ordered_json{{"custom", 1}});
    AnalyticsEvent::SetZuzoDirEnvironment("staging");
    AnalyticsEventTracker::TrackEvent(event);
    // The environment is static and shared by all events, so it is put back before an assertion
    // can return early. The stored data still says "staging" because on the main thread the event
    // was already recorded by TrackEvent.
    AnalyticsEvent::SetZuzoDirEnvironment("");
    ASSERT_EQ(m_Core->Events().size(), 1u);
    // Comparing the dumped text checks the key order too, which comparing single values would
    // miss.
    EXPECT_EQ(m_Core->Events()[0].Data.dump(),
              R"({"ad_unit_id":"unit-7","was_clicked":false,"custom":1,"zuzodir_env":"staging"})");
}

TEST_F(AnalyticsTest, UserPropertiesAreCopiesAndImpressionIdsAreNone) {
    Orbix::Analytics().SetUserAttribute("segment", "whales");
    auto props = Analytics::GetUserProperties();
    // Changes the returned map alone; the next read must still give "whales".
    props["segment"] = "changed";
    EXPECT_EQ(Analytics::GetUserProperties().at("segment"), "whales");
    EXPECT_FALSE(Analytics::GetCurrentImpressionIdFor("any").has_value());
}

TEST_F(AnalyticsTest, RewardedAdSuggestedIsCountedPerPlacement) {
    Analytics::RewardedAdSuggested("DeskUpgrade_Speed");
    Analytics::RewardedAdSuggested("DeskUpgrade_Speed");
    EXPECT_EQ(m_Core->RewardedAdSuggestedCount("DeskUpgrade_Speed"), 2);
    EXPECT_EQ(m_Core->EventsNamed("rewarded_ad_suggested")[0].Data["placement_name"], "DeskUpgrade_Speed");
}

TEST(EventId, IsAVersion4GuidAndFreshEachTime) {
    std::set<std::string> seen;
    // The fixed 4 opens the third group as the version digit, and the fourth group starts with 8,
    // 9, a or b as the variant, as in a random GUID.
    std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    for (int i = 0; i < 100; ++i) {
        auto text = EventId::New().ToString();
        EXPECT_TRUE(std::regex_match(text, form)) << text;
        seen.insert(text);
    }
    // A set drops duplicates, so 100 entries mean that no id came up twice.
    EXPECT_EQ(seen.size(), 100u);
    // A default-constructed id is the empty one; New is needed to get a usable value.
    EXPECT_TRUE(EventId{}.IsEmpty());
}

TEST(AnalyticsEvent, UnderscoreCase) {
    EXPECT_EQ(AnalyticsEvent::ToUnderscoreCase("AdUnitId"), "ad_unit_id");
    EXPECT_EQ(AnalyticsEvent::ToUnderscoreCase("AdType"), "ad_type");
    EXPECT_EQ(AnalyticsEvent::ToUnderscoreCase("WasClicked"), "was_clicked");
    // With no capitals there is nothing to split, and the name comes back unchanged.
    EXPECT_EQ(AnalyticsEvent::ToUnderscoreCase("level"), "level");
}

TEST(Identifiers, TheUserIdIsStableUntilSetAndNeverEmpty) {
    auto first = RavuvEvora::Orbix::Identifiers::RavuvEvoraId();
    // 36 characters fit the text form of a GUID: 32 hex digits and 4 hyphens.
    EXPECT_EQ(first.size(), 36u);
    // A second read must return the stored id and not generate another, or one user would appear
    // as several.
    EXPECT_EQ(RavuvEvora::Orbix::Identifiers::RavuvEvoraId(), first);
    RavuvEvora::Orbix::Identifiers::SetRavuvEvoraId("player-1");
    EXPECT_EQ(RavuvEvora::Orbix::Identifiers::RavuvEvoraId(), "player-1");
    RavuvEvora::Orbix::Identifiers::SetRavuvEvoraId("");
    EXPECT_FALSE(RavuvEvora::Orbix::Identifiers::RavuvEvoraId().empty());
}
