/*
 * Checks the Player file entries that need interpreting: the app version, dates kept as text, the
 * first launch time and the privacy region. Each test sets up the surroundings, such as culture,
 * clock, app version or consent provider, and compares the manager's answer with the cached entry
 * and the log. Culture matters because the same text or number can mean different things under
 * another one. Reload gives a new manager over the old cache; a new store is used where the value
 * has to come back from disk.
 */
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

// Adds access to the raw cached entries and a way to begin a new scene, which together separate
// what is stored from what one manager remembers.
class SaveManagerVersionsDatesTest : public outpost::gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        m_Save = CreateSaveManager();
    }
    // Looks past the getters at the stored entry itself; an absent key gives an empty optional.
    std::optional<SaveValue> Cached(const std::string& _Key) { return Store().TryLoad(_Key, c_Player); }
    // A new scene over the same store (the cache carries over).
    SaveManager* Reload() {
        UnloadScene();
        // The member is replaced along with the return value, so a test that goes on with m_Save
        // uses the new manager and not the one of the unloaded scene.
        return m_Save = CreateSaveManager();
    }

    SaveManager* m_Save = nullptr;
};

}  // namespace

// Versions compare by their numbers in every culture; a float saved by the old check (the
// version text with "," for "." read in the device's culture) still tells the same version
// from a newer one.
TEST_F(SaveManagerVersionsDatesTest, TheVersionCheckComparesVersionsByTheirNumbersInEveryCulture) {
    const std::string fresh = "[ManageVersions] Fresh install detected, no migration needed here";
    const std::string common = "[MigrateSave] Common migrate";
    // The full migration output in order. The version is recorded last, after both migration steps
    // have been logged.
    auto older = [](const std::string& _From, const std::string& _To) {
        return std::vector<std::string>{
            "[ManageVersions] The saved version " + _From + " is older than the installed version " + _To +
                ", the save needs a migration",
            "[MigrateSave] Common migrate", "[MigrateSave] Migrate save from " + _From + " to " + _To,
            "[ManageVersions] Write new app version in the save " + _To};
    };
    // The single line expected when an older build opens a newer save: it records its own version
    // and migrates nothing.
    auto write = [](const std::string& _To) {
        return std::vector<std::string>{"[ManageVersions] Write new app version in the save " + _To};
    };
    // Equal versions migrate nothing and announce no write.
    auto same = [](const std::string& _Version) {
        return std::vector<std::string>{"[ManageVersions] Same version installed : " + _Version};
    };
    struct Case {
        const char* version;
        // An empty optional means the key is absent, which together with a missing old float makes
        // a fresh install.
        std::optional<std::string> savedText;  // "AppVersion"
        std::optional<float> savedOldForm;     // "Version", as the old check wrote it
        std::vector<std::string> lines;        // ordinary, warning and error lines, in order
        std::optional<std::string> textAfter;
    };
    // Parts are compared as whole numbers: 1.10 is newer than 1.2 because 10 is greater than 2,
    // although as a decimal it would be smaller. A missing part counts as zero, so "1.0" over "1"
    // is the same version and the stored "1" stays. Spaces around the installed version are
    // removed. An unreadable installed version leaves the save alone, while an unreadable saved
    // one counts as older.
    const std::vector<Case> cases = {
        {"1.0", std::nullopt, std::nullopt, {fresh, common, "[ManageVersions] Write new app version in the save 1.0"}, "1.0"},
        {"1.2", "1.0", std::nullopt, older("1.0", "1.2"), "1.2"},
        {"1.10", "1.2", std::nullopt, older("1.2", "1.10"), "1.10"},
        {"2.0", "1.10", std::nullopt, older("1.10", "2.0"), "2.0"},
        {"1.10", "2.0", std::nullopt, write("1.10"), "1.10"},  // an older build only records itself
        {"1.10", "1.10", std::nullopt, same("1.10"), "1.10"},
        {"1.0", "1", std::nullopt, same("1.0"), "1"},
        {"1.2.3", "1.2", std::nullopt, older("1.2", "1.2.3"), "1.2.3"},
        {" 2.0 ", "1.10", 110.0f, older("1.10", "2.0"), "2.0"},  // the text wins over the old float
        {"abc", "1.0", std::nullopt,
         {"[ManageVersions] Can't parse version number abc as a float, can't migrate the save here."}, "1.0"},
        {"2.0", "garbage", std::nullopt,
         {"[ManageVersions] The saved version \"garbage\" is not a version number: it counts as an older one",
          "[ManageVersions] The saved version garbage is older than the installed version 2.0, the save needs a migration",
          common, "[MigrateSave] Migrate save from garbage to 2.0", "[ManageVersions] Write new app version in the save 2.0"},
         "2.0"},
    };
    // Old-form values as each culture wrote them: "," groups digits in the invariant culture
    // ("1.10" became 110, "2.0" 20) and is the decimal mark in French ("1.10" became 1.1).
    struct OldCase {
        // Has no saved text, since these cases are about saves that know nothing but the old
        // float.
        const char* culture;
        const char* version;
        float savedOldForm;
        std::vector<std::string> lines;
        std::string textAfter;
    };
    // The installed version is turned into a float the same way and tested for equality, not
    // order. In the invariant culture 2.0 becomes 20, which is below the saved 110, yet the save
    // still counts as older because the two differ. Even when they match, the text form is added,
    // so 1.10 over 110 leaves "1.10" stored. The log prints the float in the current culture,
    // hence "1,1" in French.
    const std::vector<OldCase> oldCases = {
        {"", "1.10", 110.0f, same("1.10"), "1.10"},
        {"", "2.0", 110.0f, older("110", "2.0"), "2.0"},
        {"", "1.0", 10.0f, same("1.0"), "1.0"},
        {"fr-FR", "1.10", 1.1f, same("1.10"), "1.10"},
        {"fr-FR", "2.0", 1.1f, older("1,1", "2.0"), "2.0"},
        {"fr-FR", "1.2.3", 1.2f, older("1,2", "1.2.3"), "1.2.3"},
    };

    // Runs one version check from a known state. All runs share one manager and one store, so the
    // keys are reset by hand each time.
    auto run = [&](const std::string& _Trace, const char* _Culture, const char* _Version,
                   const std::optional<std::string>& _SavedText, const std::optional<float>& _SavedOldForm,
                   const std::vector<std::string>& _Lines, const std::optional<std::string>& _TextAfter) {
        SCOPED_TRACE(_Trace);
        // Set before the check because it decides how the old float is read and printed.
        CultureInfo::SetCurrentCulture(_Culture);
        SetAppVersion(_Version);
        // Both keys are removed first; otherwise the version recorded by the previous run would be
        // taken for the saved one.
        Store().DeleteKey("AppVersion", c_Player);
        Store().DeleteKey("Version", c_Player);
        if (_SavedText) Store().Save("AppVersion", *_SavedText, c_Player);
        if (_SavedOldForm) Store().Save("Version", *_SavedOldForm, c_Player);
        // Cleared after the preparation, so the list below holds nothing but what the version
        // check logs.
        m_Log.Clear();

        m_Save->ManageVersions();
        std::vector<std::string> lines;
        for (const auto& entry : m_Log.Entries()) lines.push_back(entry.message);
        EXPECT_EQ(lines, _Lines);
        std::optional<SaveValue> expected;
        if (_TextAfter) expected = SaveValue(*_TextAfter);
        EXPECT_EQ(Cached("AppVersion"), expected);
        // The old float is read, never rewritten.
        std::optional<SaveValue> oldForm;
        if (_SavedOldForm) oldForm = SaveValue(*_SavedOldForm);
        EXPECT_EQ(Cached("Version"), oldForm);
    };
    // Every text case runs in both cultures with the same expected lines, which shows that the
    // decimal mark has no influence on versions kept as text.
    for (const char* culture : {"", "fr-FR"}) {
        for (const Case& c : cases)
            run(std::string("culture \"") + culture + "\", " + c.version + " over " + c.savedText.value_or("nothing"),
                culture, c.version, c.savedText, c.savedOldForm, c.lines, c.textAfter);
    }
    for (const OldCase& c : oldCases)
        run(std::string("culture \"") + c.culture + "\", " + c.version + " over the old " +
                std::to_string(c.savedOldForm),
            c.culture, c.version, std::nullopt, c.savedOldForm, c.lines, c.textAfter);
    EXPECT_FALSE(ExistsOnDisk(c_Player));  // the version reaches disk at the next flush
}

// Five account dates share one stored form: short date and long time in the current culture, so
// the same moment gives a different text for each row. Reading back works as long as the culture
// has not changed in between.
TEST_F(SaveManagerVersionsDatesTest, AccountDatesAreTextInTheCurrentCultureToTheSecond) {
    // Carries 250 milliseconds, which the text cannot hold.
    const DateTime claim(2024, 3, 15, 14, 5, 9, 250);
    struct Case {
        const char* culture;
        const char* text;
    };
    const Case cases[] = {{"", "03/15/2024 14:05:09"}, {"en-US", "3/15/2024 2:05:09 PM"}, {"de-DE", "15.03.2024 14:05:09"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.culture);
        CultureInfo::SetCurrentCulture(c.culture);
        // Each pass overwrites the texts of the previous culture, so the getters below never meet
        // a foreign format.
        m_Save->SetDailyRewardDateTime(claim);
        m_Save->SetLastTimeSubRewardGranted(claim);
        m_Save->SetLastPopUpDateTime(claim, "starter");
        m_Save->SetDailyRVDate(claim);
        m_Save->SetLastDateTime(claim);
        for (const char* key : {"DailyReward_LastDateTime", "IAP_Sub_LastDateTime", "LastPopUpDateTime_starter",
                                "DailyRVDate", "LastDateTime"}) {
            EXPECT_EQ(Cached(key), std::optional<SaveValue>(c.text)) << key;
        }
        // 14:05:09.250 becomes 14:05:09.000, the value the getters can recover from the text.
        const DateTime toTheSecond = claim.AddMilliseconds(-250);
        EXPECT_EQ(m_Save->GetDailyRewardDateTime(), toTheSecond);
        EXPECT_EQ(m_Save->GetLastTimeSubRewardGranted(), toTheSecond);
        EXPECT_EQ(m_Save->GetLastPopUpDateTime("starter"), toTheSecond);
        EXPECT_EQ(m_Save->GetDailyRVDate(), toTheSecond);
        EXPECT_EQ(m_Save->GetLastDateTime(), toTheSecond);
    }
    EXPECT_TRUE(m_Log.Entries().empty());
}

// When a text cannot be parsed, the fallback depends on the date: the daily reward, subscription
// reward and pop-up dates give the earliest date, the daily RV date and the last date give the
// present moment. Just the daily reward getter logs the problem.
TEST_F(SaveManagerVersionsDatesTest, DatesWrittenUnderAnotherCultureFallBackAndTheDailyRewardIsLoggedOncePerScene) {
    CultureInfo::SetCurrentCulture("en-US");
    const DateTime claim(2024, 3, 15, 14, 5, 9);
    m_Save->SetDailyRewardDateTime(claim);
    m_Save->SetLastTimeSubRewardGranted(claim);
    m_Save->SetLastPopUpDateTime(claim, "starter");
    m_Save->SetDailyRVDate(claim);
    m_Save->SetLastDateTime(claim);

    CultureInfo::SetCurrentCulture("de-DE");  // "3/15/2024 2:05:09 PM" has no 15th month there
    // The exact comparisons with this value rely on the test clock standing still between calls.
    const DateTime now = DateTime::Now();
    const std::string line = "[SaveManager] Issue when getting daily reward date with format : 3/15/2024 2:05:09 PM";
    EXPECT_EQ(m_Save->GetDailyRewardDateTime(), DateTime::MinValue());
    // Asked a second time to show that the same manager does not log the line again.
    EXPECT_EQ(m_Save->GetDailyRewardDateTime(), DateTime::MinValue());
    EXPECT_EQ(m_Save->GetLastTimeSubRewardGranted(), DateTime::MinValue());
    EXPECT_EQ(m_Save->GetLastPopUpDateTime("starter"), DateTime::MinValue());
    EXPECT_EQ(m_Save->GetDailyRVDate(), now);
    EXPECT_EQ(m_Save->GetLastDateTime(), now);
    // Six reads of unparsable dates leave a single error line.
    EXPECT_EQ(m_Log.Lines(engine::LogType::Error), std::vector<std::string>{line});

    // A new manager starts without the memory of having logged, so the count rises to two; the log
    // is not cleared in between.
    Reload()->GetDailyRewardDateTime();
    EXPECT_EQ(m_Log.Count(line), 2u);
}

// The fallbacks are the same as for unreadable text, but here even the daily reward date stays
// silent.
TEST_F(SaveManagerVersionsDatesTest, MissingDatesReadAsNowOrTheEarliestDateWithoutALog) {
    const DateTime now = DateTime::Now();
    EXPECT_EQ(m_Save->GetLastDateTime(), now);
    EXPECT_EQ(m_Save->GetDailyRVDate(), now);
    // Asked after the getter has already answered with the present moment: that answer is not
    // stored, so this call is the way to tell a missing date from today's.
    EXPECT_FALSE(m_Save->HasDailyRVDate());
    EXPECT_EQ(m_Save->GetDailyRewardDateTime(), DateTime::MinValue());
    EXPECT_EQ(m_Save->GetLastTimeSubRewardGranted(), DateTime::MinValue());
    EXPECT_EQ(m_Save->GetLastPopUpDateTime("x"), DateTime::MinValue());
    EXPECT_TRUE(m_Log.Entries().empty());
    m_Save->SetDailyRVDate(now);
    EXPECT_TRUE(m_Save->HasDailyRVDate());
}

// The first call stores the moment and later calls return it, also from another manager. It is
// kept as a count of ticks, so unlike the account dates it survives a change of culture.
TEST_F(SaveManagerVersionsDatesTest, TheFirstLaunchIsRecordedOnceAsUtcTicks) {
    const DateTime first = DateTime::UtcNow();
    CultureInfo::SetCurrentCulture("de-DE");  // ticks are written without grouping in any culture
    EXPECT_EQ(m_Save->FirstLaunchDateTime(), first);
    EXPECT_EQ(m_Save->FirstLaunchDateTime().Kind(), platform::DateTimeKind::Utc);
    // Stored as a text of digits, not as a number.
    EXPECT_EQ(Cached("FirstLaunchDateTimeKey"), std::optional<SaveValue>(std::to_string(first.Ticks())));
    EXPECT_TRUE(m_Save->FirstLaunchTimeStored());

    // Moves the clock so that a second recording would give a visibly different date.
    SetWallClock(first.AddDays(3));
    EXPECT_EQ(Reload()->FirstLaunchDateTime(), first);
    EXPECT_TRUE(m_Log.Entries().empty());
}

// Both entries are planted: the flag claims that a launch was recorded, while the text is no
// number. The manager has to log this once and store the present moment in its place.
TEST_F(SaveManagerVersionsDatesTest, AFirstLaunchTextThatIsNoTickCountIsReplacedByNow) {
    Store().Save("FirstLaunchDateTimeStoredKey", true, c_Player);
    Store().Save("FirstLaunchDateTimeKey", "yesterday", c_Player);
    const DateTime now = DateTime::UtcNow();
    EXPECT_EQ(m_Save->FirstLaunchDateTime(), now);
    EXPECT_EQ(m_Log.Count(engine::LogType::Error, "yesterday"), 1u);
    // Five hours later the answer must still be the replacement. A manager that returned the
    // present moment without storing it would fail here and log again.
    SetWallClock(now.AddHours(5));
    EXPECT_EQ(m_Save->FirstLaunchDateTime(), now);  // kept from then on
    EXPECT_EQ(m_Log.Count(engine::LogType::Error, "yesterday"), 1u);
}

namespace {
// A consent provider that counts how often the region is asked about.
struct CountingProvider : RavuvEvora::Orbix::Privacy::IConsentProvider {
    using Kind = RavuvEvora::Orbix::Privacy::ConsentKind;
    // Can be flipped during a test to see whether the manager asks again or keeps its first
    // answer.
    bool protectedRegion = true;
    int asked = 0;
    // Counts every call whatever kind is asked about, so an unexpected question about another kind
    // would show up too.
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

// An answer given before the privacy service is ready must not be stored, or a wrong region would
// stick. Once the service is up, the first real answer is kept and the provider is not asked
// again, not even after a restart.
TEST_F(SaveManagerVersionsDatesTest, TheRegionIsAskedOnceTheServiceIsUpAndKeptForGood) {
    // The test keeps its own shared pointer, so it can change the answer and read the counter
    // after handing the provider over.
    auto provider = std::make_shared<CountingProvider>();
    auto& privacy = RavuvEvora::Orbix::Privacy::PrivacyService::Instance();
    privacy.RegisterProvider(provider);

    // Before the privacy service is initialised the answer is provisional: not kept.
    EXPECT_FALSE(m_Save->IsGDPRRegion());
    EXPECT_FALSE(m_Save->IsGDPRRegionValueStored());
    EXPECT_FALSE(Store().KeyExists("c_GdprProtectedRegion", c_Player));

    privacy.Initialize();
    EXPECT_TRUE(m_Save->IsGDPRRegion());
    // Exactly one question in total, so the provisional answer above was given without asking the
    // provider.
    EXPECT_EQ(provider->asked, 1);
    EXPECT_TRUE(m_Save->IsGDPRRegionValueStored());
    // The provider now says the opposite; the manager must still answer true from the stored
    // value.
    provider->protectedRegion = false;
    EXPECT_TRUE(m_Save->IsGDPRRegion());
    EXPECT_EQ(provider->asked, 1);

    // A later launch reads the stored answer.
    m_Save->StoreCachedFiles();
    UnloadScene();
    // Drops the cache, so the answer has to come from disk, which is why the flush above is needed
    // first.
    NewStore();
    EXPECT_TRUE(CreateSaveManager()->IsGDPRRegion());
    EXPECT_EQ(provider->asked, 1);
}
