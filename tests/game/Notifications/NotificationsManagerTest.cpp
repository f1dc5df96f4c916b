/*
 * Checks which reminders NotificationsManager hands to LocalNotifications at launch and after a
 * daily-reward claim, and how long before each fires. The fixture takes one time, m_Now, and both
 * the last claim and the expected delays are measured from it. Tests create the manager, adjust
 * its fields if needed, then step the runtime once, which is when the launch reminders get
 * scheduled. After that a claim made through the shop can add the daily-reward reminder.
 * LocalNotifications is shared by the whole process, so it is reset around each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/Content.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Template.h"
#include "engine/ObjectRegistry.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "framework/Flow/FlowRegistration.h"
#include "flow/Notifications/NotificationsManager.h"
#include "framework/Save/SaveManager.h"
#include "flow/Services/ServicesRegistration.h"
#include "monetisation/Shop/DailyRewardData.h"
#include "monetisation/Shop/IAPManager.h"
#include "platform/culture/DateTime.h"
#include "platform/device/LocalNotifications.h"
#include "support/game/GameTestFixture.h"

using platform::DateTime;
using platform::LocalNotifications;
using platform::TimeSpan;

namespace {

std::string GameTestContent() { return std::string(OUTPOST_CONTENT_DIR) + "/../tests/game/content"; }

// Gives each test a shop with a 24-hour reward cycle and the small test content in place of the
// game's own. The manager is left to the tests, since its settings differ from one to the next.
class NotificationsManagerTest : public outpost::gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        RegisterGameFlow();
        RegisterLocalisationSoundAndDeviceServices();
        engine::Content::SetRoot(GameTestContent());
        // Assets loaded under another content root must be dropped after the switch, or a later
        // load could return them instead of the test content.
        engine::Resources::UnloadAll();
        LocalNotifications::Instance().Reset();
        m_Now = DateTime::Now();
        m_Save = CreateSaveManager();
        m_Reward = std::make_unique<DailyRewardData>();
        m_Reward->m_Duration = 24.0f;
        // The list gets the address of a fixture member, and the shop below gets a plain pointer
        // to data that m_Reward owns. Both must therefore outlive their use by the shop.
        m_Reward->m_Rewards.push_back(&m_DayReward);
        m_Shop = engine::GameObject::Create("IAPManager")->AddComponent<IAPManager>();
        m_Shop->m_DailyRewardData = m_Reward.get();
    }
    void TearDown() override {
        GameTest::TearDown();
        engine::Resources::UnloadAll();
        engine::Content::ResetRoot();
        LocalNotifications::Instance().Reset();
    }

    // The manager as its template makes it: one text per list, each naming its list.
    NotificationsManager* CreateNotifications(int32_t _FirstHours = 6, int32_t _DailyLimit = 0) {
        engine::AwakeBatch batch;
        auto* n = engine::GameObject::Create("NotificationsManager")->AddComponent<NotificationsManager>();
        n->m_NbHourBeforeFirstNotification = _FirstHours;
        n->m_NbHourLimitForDailyReward = _DailyLimit;
        // This list serves the first reminder, whose delay comes from
        // m_NbHourBeforeFirstNotification and not from the 6 in the name: with _FirstHours at 3 it
        // fires after 3 hours.
        n->m_6HourNotifs = {{"First", "first"}};
        n->m_12HourNotifs = {{"Twelve", "twelve"}};
        n->m_36HourNotifs = {{"ThirtySix", "thirty-six"}};
        n->m_DailyRewardAvailableNotif = {{"Daily", "daily"}};
        return n;
    }
    // The daily reward was last claimed `_Ago` before now.
    void ClaimedAgo(TimeSpan _Ago) { m_Save->SetDailyRewardDateTime(m_Now - _Ago); }

    struct Scheduled {
        std::string title;
        TimeSpan in;  // from now
        bool operator==(const Scheduled&) const = default;
        // GoogleTest uses this operator to print the entries when a comparison of schedules fails.
        friend std::ostream& operator<<(std::ostream& os, const Scheduled& s) {
            return os << s.title << " in " << s.in.ToString();
        }
    };
    // Keeps the order of LocalNotifications, which the tests comparing whole vectors depend on.
    std::vector<Scheduled> Schedule() const {
        std::vector<Scheduled> out;
        for (const auto& p : LocalNotifications::Instance().Scheduled()) {
            out.push_back({p.notification.title, p.notification.fireTime - m_Now});
        }
        return out;
    }
    // When the one notification with that title fires, from now (none when not scheduled once).
    std::optional<TimeSpan> FiresIn(const std::string& _Title) const {
        std::optional<TimeSpan> found;
        int count = 0;
        for (const auto& s : Schedule()) {
            if (s.title == _Title) {
                found = s.in;
                ++count;
            }
        }
        // Two reminders with the same title give none as well, so a stale one left beside its
        // replacement fails the check on the delay instead of passing unseen.
        return count == 1 ? found : std::nullopt;
    }
    static TimeSpan H(int32_t h, int32_t m = 0) { return TimeSpan(h, m, 0); }

    DateTime m_Now;
    SaveManager* m_Save = nullptr;
    std::unique_ptr<DailyRewardData> m_Reward;
    ShopReward_MachineCapacity m_DayReward;
    IAPManager* m_Shop = nullptr;
};

}  // namespace

TEST_F(NotificationsManagerTest, CreationRegistersTheChannelAndTheInstance) {
    EXPECT_EQ(NotificationsManager::Instance(), nullptr);
    NotificationsManager* n = CreateNotifications();
    EXPECT_EQ(NotificationsManager::Instance(), n);
    EXPECT_TRUE(n->GetGameObject()->IsPersistent());
    auto channel = LocalNotifications::Instance().Channel("Android_channel");
    ASSERT_TRUE(channel.has_value());
    EXPECT_EQ(channel->name, "Default android channel");
    EXPECT_EQ(channel->description, "Generic notifications");
    EXPECT_EQ(channel->group, "");
    EXPECT_EQ(channel->importance, 4);
    EXPECT_FALSE(channel->canBypassDnd || channel->canShowBadge || channel->enableLights || channel->enableVibration);
    EXPECT_TRUE(channel->vibrationPattern.empty());
    EXPECT_EQ(channel->lockScreenVisibility, 0);
}

TEST_F(NotificationsManagerTest, StartReplacesEveryReminderWithTheThreeOfTheLaunch) {
    ClaimedAgo(H(1));  // daily reward 23 h away, above the limit
    platform::LocalNotification old;
    old.title = "Old";
    old.fireTime = m_Now.AddHours(2);
    CreateNotifications(3, 30);  // limit 30 h: no daily-reward reminder
    // Sent between creation and the first step, so the launch finds it already there. It is due at
    // 2 hours, and delivering up to 5 hours makes it a displayed notification, which the launch
    // must clear too.
    LocalNotifications::Instance().SendNotification(old, "Android_channel");
    LocalNotifications::Instance().DeliverDue(m_Now.AddHours(5));  // shown, not only scheduled
    Rt().Step(1.0 / 60.0);
    EXPECT_EQ(Schedule(), (std::vector<Scheduled>{{"First", H(3)}, {"Twelve", H(12)}, {"ThirtySix", H(36)}}));
    EXPECT_TRUE(LocalNotifications::Instance().Displayed().empty());
    for (const auto& p : LocalNotifications::Instance().Scheduled()) {
        EXPECT_EQ(p.channelId, "Android_channel");
        EXPECT_EQ(p.notification.smallIcon, "small_icon");
        EXPECT_EQ(p.notification.largeIcon, "large_icon");
        EXPECT_FALSE(p.notification.text.empty());
    }

    // The next launch starts from a clean slate again.
    UnloadScene();
    // The manager is persistent and outlives the scene, so it is destroyed by hand before the
    // second launch creates another.
    engine::Object::Destroy(NotificationsManager::Instance()->GetGameObject());
    Rt().Step(1.0 / 60.0);
    CreateNotifications(3, 30);
    Rt().Step(1.0 / 60.0);
    EXPECT_EQ(Schedule().size(), 3u);
}

TEST_F(NotificationsManagerTest, DailyRewardReminderAtStartUsesTheWholeTimeLeft) {
    struct Case {
        float duration;
        TimeSpan ago;
        int32_t limit;
        bool scheduled;
        TimeSpan in;
    };
    // The whole hours left must exceed the limit. Claimed 18 h 30 ago in a 24-hour cycle, 5 h 30
    // remain: 5 is above 4 but not above 5. With 25 h 10 left, the count is 25 and not 1, so it
    // passes a limit of 24. A reward already claimable gets no reminder even at limit -1, where 0
    // hours would pass the comparison.
    const Case cases[] = {
        {24, H(18, 30), 4, true, H(5, 30)},  // 5 h 30 away
        {24, H(18, 30), 5, false, {}},
        {48, H(22, 50), 0, true, H(25, 10)},  // more than a day away: the days count too
        {48, H(22, 50), 24, true, H(25, 10)},
        {48, H(22, 50), 25, false, {}},
        {24, H(24), 0, false, {}},            // claimable now
        {24, H(30), 0, false, {}},            // claimable for a while
        {24, H(24), -1, false, {}},           // never a time in the past, whatever the limit
        {24, H(23, 59) + TimeSpan(0, 0, 30), 0, false, {}},  // 30 s away: below an hour
    };
    for (const auto& c : cases) {
        LocalNotifications::Instance().Reset();
        m_Reward->m_Duration = c.duration;
        ClaimedAgo(c.ago);
        NotificationsManager* n = CreateNotifications(6, c.limit);
        Rt().Step(1.0 / 60.0);
        auto schedule = Schedule();
        SCOPED_TRACE("duration " + std::to_string(c.duration) + " h, claimed " + c.ago.ToString() + " ago, limit " +
                     std::to_string(c.limit));
        // The three launch reminders are always there; the daily one makes the fourth.
        ASSERT_EQ(schedule.size(), c.scheduled ? 4u : 3u);
        if (c.scheduled) {
            EXPECT_EQ(FiresIn("Daily"), c.in);
        }
        engine::Object::Destroy(n->GetGameObject());
    }
}

TEST_F(NotificationsManagerTest, ClaimSchedulesTheNextRewardWhateverTheLimit) {
    ClaimedAgo(H(30));
    CreateNotifications(6, 100);
    Rt().Step(1.0 / 60.0);
    ASSERT_EQ(Schedule().size(), 3u);
    // At launch, 24 hours could never pass the limit of 100, but a claim does not look at the
    // limit.
    m_Shop->OnClaimDailyReward();
    EXPECT_EQ(FiresIn("Daily"), H(24));
    EXPECT_EQ(Schedule().size(), 4u);

    // A cycle without waiting has nothing to remind of.
    m_Reward->m_Duration = 0.0f;
    m_Shop->OnClaimDailyReward();
    // Still the three from the launch and one for the reward.
    EXPECT_EQ(Schedule().size(), 4u);
}

TEST_F(NotificationsManagerTest, ClaimsInLaterScenesAreFollowed) {
    CreateNotifications();
    Rt().Step(1.0 / 60.0);
    ASSERT_TRUE(engine::SceneManager::LoadScene("Shop"));
    Rt().Step(1.0 / 60.0);
    IAPManager* shop = IAPManager::Instance();
    ASSERT_NE(shop, nullptr);
    // The loaded scene brings its own shop, so a manager that listened only to the shop present
    // when it started would miss this claim.
    ASSERT_NE(shop, m_Shop);
    size_t before = Schedule().size();
    shop->OnClaimDailyReward();
    ASSERT_EQ(Schedule().size(), before + 1);
    EXPECT_EQ(FiresIn("Daily"), H(24));
    EXPECT_NE(NotificationsManager::Instance(), nullptr);
}

TEST_F(NotificationsManagerTest, EmptyTextListsScheduleNothingForThatReminder) {
    ClaimedAgo(H(1));
    NotificationsManager* n = CreateNotifications();
    // Clearing after creation works because the lists are read at the first step, not when the
    // component is added.
    n->m_12HourNotifs.clear();
    n->m_DailyRewardAvailableNotif.clear();
    Rt().Step(1.0 / 60.0);
    EXPECT_EQ(Schedule(), (std::vector<Scheduled>{{"First", H(6)}, {"ThirtySix", H(36)}}));
    EXPECT_EQ(m_Log.Lines(engine::LogType::Warning),
              (std::vector<std::string>{"[NotificationsManager] No text for the 12-hour reminder: none is scheduled",
                                        "[NotificationsManager] No text for the daily-reward reminder: none is scheduled"}));
    m_Shop->OnClaimDailyReward();
    // A claim has no text to use either, so the count stays at 2.
    EXPECT_EQ(Schedule().size(), 2u);
}

TEST_F(NotificationsManagerTest, TextsArePickedAmongTheList) {
    NotificationsManager* n = CreateNotifications();
    n->m_6HourNotifs = {{"A", "a"}, {"B", "b"}, {"C", "c"}};
    Rt().Step(1.0 / 60.0);
    std::set<std::string> seen;
    // With even picks, the chance that 60 draws miss one of three titles is at most 3 x (2/3)^60,
    // less than one in ten billion.
    for (int i = 0; i < 60; ++i) {
        n->Start();  // as at each launch
        auto schedule = Schedule();
        // Each Start replaces the previous reminders; if it added to them, the second pass would
        // find 6.
        ASSERT_EQ(schedule.size(), 3u);
        seen.insert(schedule.front().title);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"A", "B", "C"}));
}

TEST_F(NotificationsManagerTest, TheGamesTemplateSchedulesEveryReminder) {
    // This test needs the game's real content, so the root set by SetUp is undone and the assets
    // are unloaded before the template is looked up.
    engine::Content::ResetRoot();
    engine::Resources::UnloadAll();
    ClaimedAgo(H(1));
    auto* original = engine::Resources::Load<engine::Template>("Templates/NotificationsManager");
    ASSERT_NE(original, nullptr);
    auto* n = engine::Instantiate(original)->GetComponent<NotificationsManager>();
    ASSERT_NE(n, nullptr);
    Rt().Step(1.0 / 60.0);
    // With 23 hours left, a fourth reminder also shows that the template's own limit is below 23
    // and that its four lists have texts.
    EXPECT_EQ(Schedule().size(), 4u);
    EXPECT_TRUE(m_Log.Lines(engine::LogType::Warning).empty());
    EXPECT_TRUE(m_Log.Lines(engine::LogType::Error).empty());
}
