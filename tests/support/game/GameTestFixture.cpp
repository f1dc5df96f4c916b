/*
 * Gives each test its own save folder, a frozen clock and fixed culture settings, then a runtime
 * on top of them. SetUp installs these process-wide settings before the runtime exists, and
 * TearDown destroys the runtime before taking them back. Saves pass through the store made by
 * NewStore, whose commit hook records or refuses each write, while OnDisk reads the files
 * separately.
 */
#include "support/game/GameTestFixture.h"

#include <filesystem>
#include <stdexcept>

#include "engine/Application.h"
#include "engine/ObjectRegistry.h"
#include "engine/Time.h"
#include "framework/Save/SaveManager.h"
#include "platform/culture/CultureInfo.h"
#include "platform/culture/LocalTimeZone.h"

namespace outpost::gametest {

void GameTest::SetUp() {
    SdkTestFixture::SetUp();
    engine::Application::SetPersistentDataPath(m_Dir.Path());
    SetAppVersion("1.0");
    platform::CultureInfo::SetCurrentCulture(platform::CultureInfo::InvariantCulture());
    platform::LocalTimeZone::UseFixedOffset(platform::TimeSpan());
    SetWallClock(platform::DateTime(2024, 3, 15, 14, 5, 9, 0, platform::DateTimeKind::Utc));
    NewStore();
    m_Runtime = std::make_unique<engine::Runtime>();
}

void GameTest::TearDown() {
    m_Runtime.reset();
    SaveManager::SetStore(nullptr);
    platform::DateTime::SetClock({});
    platform::LocalTimeZone::UseSystem();
    platform::CultureInfo::SetCurrentCulture(platform::CultureInfo::InvariantCulture());
    engine::Application::ResetSettings();
    SdkTestFixture::TearDown();
}

platform::SaveFileStore& GameTest::NewStore() {
    platform::SaveFileStore::Options options;
    options.flushToDisk = false;
    options.beforeCommit = [this](const std::string& temporaryPath) {
        std::string relative = std::filesystem::relative(temporaryPath, m_Dir.Path()).generic_string();
        // Cuts whatever follows the extension: "Save/Player.es3.tmp" has ".es3" at 11, so the
        // first 15 characters, "Save/Player.es3", remain.
        std::string path = relative.substr(0, relative.find(".es3") + 4);
        // Thrown before the push, so a refused write does not appear in m_Commits.
        if (!m_FailingPath.empty() && path == m_FailingPath) throw std::runtime_error("disk full");
        m_Commits.push_back({engine::Time::TimeAsDouble(), path});
    };
    m_Store = std::make_shared<platform::SaveFileStore>(m_Dir.Path(), options);
    SaveManager::SetStore(m_Store);
    return *m_Store;
}

SaveManager* GameTest::CreateSaveManager(int32_t _DefaultSC, int32_t _DefaultHC) {
    engine::AwakeBatch batch;  // designer values are in place before it wakes, as when loaded
    auto* save = engine::GameObject::Create("SaveManager")->AddComponent<SaveManager>();
    save->m_DefaultSCValue = _DefaultSC;
    save->m_DefaultHCValue = _DefaultHC;
    return save;
}

void GameTest::UnloadScene() {
    Rt().Objects().DestroyNonPersistentObjects();
    Rt().Objects().FreeDestroyed();
}

void GameTest::SetAppVersion(const std::string& _Version) {
    engine::Application::SetVersion(_Version);
}

void GameTest::SetWallClock(const platform::DateTime& _UtcNow) {
    // The ticks are captured by value, so this clock stands still while frames run, until it is
    // set again.
    int64_t ticks = _UtcNow.Ticks();
    platform::DateTime::SetClock([ticks] { return ticks; });
}

void GameTest::RunTo(double _Seconds) {
    double now = engine::Time::TimeAsDouble();
    // The whole gap is one frame: from 1.5, RunTo(4.0) steps 2.5 seconds; an earlier time does
    // nothing.
    if (_Seconds > now) Rt().Step(_Seconds - now);
}

std::optional<platform::SaveValue> GameTest::OnDisk(const std::string& _Path, const std::string& _Key) const {
    // A separate store with its own cache sees what was committed, not values still cached in
    // m_Store.
    platform::SaveFileStore reader(m_Dir.Path());
    reader.LoadIntoCache(_Path);
    return reader.TryLoad(_Key, _Path);
}

bool GameTest::ExistsOnDisk(const std::string& _Path) const { return std::filesystem::exists(m_Dir / _Path); }

}  // namespace outpost::gametest
