#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Debug.h"
#include "framework/Save/SaveManager.h"
#include "platform/culture/CultureInfo.h"
#include "sdk/foundation/Orbix/Privacy/IConsentProvider.h"
#include "sdk/foundation/Orbix/Privacy/PrivacyService.h"
#include "support/game/GameTestFixture.h"

using platform::CultureInfo;
using platform::DateTime;
using platform::SaveValue;

namespace {

constexpr const char* c_Player = SaveManager::c_PlayerFile;

class SaveManagerVersionsDatesTest : public outpost::gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        m_Save = CreateSaveManager();
    }
    std::optional<SaveValue> Cached(const std::string& _Key) { return Store().TryLoad(_Key, c_Player); }
    // A new scene over the same store (the cache carries over).
    SaveManager* Reload() {
        UnloadScene();
        return m_Save = CreateSaveManager();
    }

    SaveManager* m_Save = nullptr;
};

}  // namespace

TEST_F(SaveManagerVersionsDatesTest, TheVersionCheckReadsTheVersionTextInTheDevicesCulture) {
    struct Case {
        const char* culture;
        const char* version;
        std::optional<float> saved;
        std::vector<std::string> lines;  // ordinary and error lines, in order
        std::optional<float> versionAfter;
    };
    const Case cases[] = {
        // "." becomes ",", which the invariant and English cultures read as a group separator.
        {"", "1.2", std::nullopt,
         {"[ManageVersions] Fresh install detected, no migration needed here", "[MigrateSave] Common migrate",
          "[ManageVersions] Write new app version in the save 12"},
         12.0f},
        {"fr-FR", "1.2", std::nullopt,
         {"[ManageVersions] Fresh install detected, no migration needed here", "[MigrateSave] Common migrate",
          "[ManageVersions] Write new app version in the save 1,2"},
         1.2f},
        {"en-US", "1.2", 12.05f, {"[ManageVersions] Same version installed : 12"}, 12.05f},
        {"en-US", "1.3", 12.0f,
         {"[ManageVersions] The saved version 12 is older than the installed version 13, the save needs a migration",
          "[MigrateSave] Common migrate", "[MigrateSave] Migrate save from 12 to 13",
          "[ManageVersions] Write new app version in the save 13"},
         13.0f},
        {"en-US", "1.1", 12.0f, {"[ManageVersions] Write new app version in the save 11"}, 11.0f},
        {"de-DE", "1.2.3", 1.0f,
         {"[ManageVersions] Can't parse version number 1.2.3 as a float, can't migrate the save here."}, 1.0f},
        {"", "abc", std::nullopt,
         {"[ManageVersions] Can't parse version number abc as a float, can't migrate the save here."}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.culture) + " " + c.version);
        CultureInfo::SetCurrentCulture(c.culture);
        SetAppVersion(c.version);
        Store().DeleteKey("Version", c_Player);
        if (c.saved) Store().Save("Version", *c.saved, c_Player);
        m_Log.Clear();

        m_Save->ManageVersions();
        std::vector<std::string> lines;
        for (const auto& entry : m_Log.Entries()) lines.push_back(entry.message);
        EXPECT_EQ(lines, c.lines);
        std::optional<SaveValue> expected;
        if (c.versionAfter) expected = SaveValue(*c.versionAfter);
        EXPECT_EQ(Cached("Version"), expected);
    }
    EXPECT_FALSE(ExistsOnDisk(c_Player));  // the version reaches disk at the next flush
}

TEST_F(SaveManagerVersionsDatesTest, AccountDatesAreTextInTheCurrentCultureToTheSecond) {
    const DateTime claim(2024, 3, 15, 14, 5, 9, 250);
    struct Case {
        const char* culture;
        const char* text;
    };
    const Case cases[] = {{"", "03/15/2024 14:05:09"}, {"en-US", "3/15/2024 2:05:09 PM"}, {"de-DE", "15.03.2024 14:05:09"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.culture);
        CultureInfo::SetCurrentCulture(c.culture);
        m_Save->SetDailyRewardDateTime(claim);
        m_Save->SetLastTimeSubRewardGranted(claim);
        m_Save->SetLastPopUpDateTime(claim, "starter");
        m_Save->SetDailyRVDate(claim);
        m_Save->SetLastDateTime(claim);
        for (const char* key : {"DailyReward_LastDateTime", "IAP_Sub_LastDateTime", "LastPopUpDateTime_starter",
                                "DailyRVDate", "LastDateTime"}) {
            EXPECT_EQ(Cached(key), std::optional<SaveValue>(c.text)) << key;
        }
        const DateTime toTheSecond = claim.AddMilliseconds(-250);
        EXPECT_EQ(m_Save->GetDailyRewardDateTime(), toTheSecond);
        EXPECT_EQ(m_Save->GetLastTimeSubRewardGranted(), toTheSecond);
        EXPECT_EQ(m_Save->GetLastPopUpDateTime("starter"), toTheSecond);
        EXPECT_EQ(m_Save->GetDailyRVDate(), toTheSecond);
        EXPECT_EQ(m_Save->GetLastDateTime(), toTheSecond);
    }
    EXPECT_TRUE(m_Log.Entries().empty());
}

TEST_F(SaveManagerVersionsDatesTest, DatesWrittenUnderAnotherCultureFallBackAndTheDailyRewardIsLoggedOncePerScene) {
    CultureInfo::SetCurrentCulture("en-US");
    const DateTime claim(2024, 3, 15, 14, 5, 9);
    m_Save->SetDailyRewardDateTime(claim);
    m_Save->SetLastTimeSubRewardGranted(claim);
    m_Save->SetLastPopUpDateTime(claim, "starter");
    m_Save->SetDailyRVDate(claim);
    m_Save->SetLastDateTime(claim);

    CultureInfo::SetCurrentCulture("de-DE");  // "3/15/2024 2:05:09 PM" has no 15th month there
    const DateTime now = DateTime::Now();
    const std::string line = "[SaveManager] Issue when getting daily reward date with format : 3/15/2024 2:05:09 PM";
    EXPECT_EQ(m_Save->GetDailyRewardDateTime(), DateTime::MinValue());
    EXPECT_EQ(m_Save->GetDailyRewardDateTime(), DateTime::MinValue());
    EXPECT_EQ(m_Save->GetLastTimeSubRewardGranted(), DateTime::MinValue());
    EXPECT_EQ(m_Save->GetLastPopUpDateTime("starter"), DateTime::MinValue());
    EXPECT_EQ(m_Save->GetDailyRVDate(), now);
    EXPECT_EQ(m_Save->GetLastDateTime(), now);
    EXPECT_EQ(m_Log.Lines(engine::LogType::Error), std::vector<std::string>{line});

    Reload()->GetDailyRewardDateTime();
    EXPECT_EQ(m_Log.Count(line), 2u);
}

TEST_F(SaveManagerVersionsDatesTest, MissingDatesReadAsNowOrTheEarliestDateWithoutALog) {
    const DateTime now = DateTime::Now();
    EXPECT_EQ(m_Save->GetLastDateTime(), now);
    EXPECT_EQ(m_Save->GetDailyRVDate(), now);
    EXPECT_FALSE(m_Save->HasDailyRVDate());
    EXPECT_EQ(m_Save->GetDailyRewardDateTime(), DateTime::MinValue());
    EXPECT_EQ(m_Save->GetLastTimeSubRewardGranted(), DateTime::MinValue());
    EXPECT_EQ(m_Save->GetLastPopUpDateTime("x"), DateTime::MinValue());
    EXPECT_TRUE(m_Log.Entries().empty());
    m_Save->SetDailyRVDate(now);
    EXPECT_TRUE(m_Save->HasDailyRVDate());
}

TEST_F(SaveManagerVersionsDatesTest, TheFirstLaunchIsRecordedOnceAsUtcTicks) {
    const DateTime first = DateTime::UtcNow();
    CultureInfo::SetCurrentCulture("de-DE");  // ticks are written without grouping in any culture
    EXPECT_EQ(m_Save->FirstLaunchDateTime(), first);
    EXPECT_EQ(m_Save->FirstLaunchDateTime().Kind(), platform::DateTimeKind::Utc);
    EXPECT_EQ(Cached("FirstLaunchDateTimeKey"), std::optional<SaveValue>(std::to_string(first.Ticks())));
    EXPECT_TRUE(m_Save->FirstLaunchTimeStored());

    SetWallClock(first.AddDays(3));
    EXPECT_EQ(Reload()->FirstLaunchDateTime(), first);
    EXPECT_TRUE(m_Log.Entries().empty());
}

TEST_F(SaveManagerVersionsDatesTest, AFirstLaunchTextThatIsNoTickCountIsReplacedByNow) {
    Store().Save("FirstLaunchDateTimeStoredKey", true, c_Player);
    Store().Save("FirstLaunchDateTimeKey", "yesterday", c_Player);
    const DateTime now = DateTime::UtcNow();
    EXPECT_EQ(m_Save->FirstLaunchDateTime(), now);
    EXPECT_EQ(m_Log.Count(engine::LogType::Error, "yesterday"), 1u);
    SetWallClock(now.AddHours(5));
    EXPECT_EQ(m_Save->FirstLaunchDateTime(), now);  // kept from then on
    EXPECT_EQ(m_Log.Count(engine::LogType::Error, "yesterday"), 1u);
}

namespace {
// A consent provider that counts how often the region is asked about.
struct CountingProvider : RavuvEvora::Orbix::Privacy::IConsentProvider {
    using Kind = RavuvEvora::Orbix::Privacy::ConsentKind;
    bool protectedRegion = true;
    int asked = 0;
    bool IsConsentApplicable(Kind) override {
        ++asked;
        return protectedRegion;
    }
    RavuvEvora::Orbix::Privacy::ConsentStatus GetConsentStatus(Kind) override {
        return RavuvEvora::Orbix::Privacy::ConsentStatus::NotDetermined;
    }
    bool IsConsentManagementAvailable(Kind) override { return true; }
    void ShowConsentManagement(Kind, std::function<void()> onClosed) override { onClosed(); }
};
}  // namespace

TEST_F(SaveManagerVersionsDatesTest, TheRegionIsAskedOnceTheServiceIsUpAndKeptForGood) {
    auto provider = std::make_shared<CountingProvider>();
    auto& privacy = RavuvEvora::Orbix::Privacy::PrivacyService::Instance();
    privacy.RegisterProvider(provider);

    // Before the privacy service is initialised the answer is provisional: not kept.
    EXPECT_FALSE(m_Save->IsGDPRRegion());
    EXPECT_FALSE(m_Save->IsGDPRRegionValueStored());
    EXPECT_FALSE(Store().KeyExists("c_GdprProtectedRegion", c_Player));

    privacy.Initialize();
    EXPECT_TRUE(m_Save->IsGDPRRegion());
    EXPECT_EQ(provider->asked, 1);
    EXPECT_TRUE(m_Save->IsGDPRRegionValueStored());
    provider->protectedRegion = false;
    EXPECT_TRUE(m_Save->IsGDPRRegion());
    EXPECT_EQ(provider->asked, 1);

    // A later launch reads the stored answer.
    m_Save->StoreCachedFiles();
    UnloadScene();
    NewStore();
    EXPECT_TRUE(CreateSaveManager()->IsGDPRRegion());
    EXPECT_EQ(provider->asked, 1);
}
