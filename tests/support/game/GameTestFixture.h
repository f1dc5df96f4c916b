#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "platform/culture/DateTime.h"
#include "platform/save/SaveFileStore.h"
#include "platform/save/SaveValue.h"
#include "support/platform/TempDir.h"
#include "support/sdk/SdkTestFixture.h"

class SaveManager;

namespace platform {
// Readable values in test failures.
inline void PrintTo(const SaveValue& _Value, std::ostream* _Out) {
    *_Out << ToString(_Value.Type()) << " " << _Value.ToText(CultureInfo::InvariantCulture());
}
}  // namespace platform

namespace outpost::gametest {

// A headless runtime over a reset SDK, with the save store rooted in a fresh folder, the
// application version "1.0", the invariant culture, UTC as local time and the wall clock
// fixed at 2024-03-15 14:05:09 UTC (move it with SetWallClock).
class GameTest : public Nuvio::Sdk::Testing::SdkTestFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    engine::Runtime& Rt() { return *m_Runtime; }

    // A store over the test's save folder with an empty cache, as a new process would have,
    // installed for every SaveManager made from now on. Each file it writes is recorded in
    // m_Commits with the game time of the write.
    platform::SaveFileStore& NewStore();
    platform::SaveFileStore& Store() { return *m_Store; }
    // Throws from the next writes of that file (the store's commit fails) until cleared.
    void FailWritesOf(std::string _Path) { m_FailingPath = std::move(_Path); }

    // An object named "SaveManager" carrying a SaveManager, awake.
    SaveManager* CreateSaveManager(int32_t _DefaultSC = 250, int32_t _DefaultHC = 5);
    // The scene is reloaded: every non-persistent object is destroyed and freed.
    void UnloadScene();

    void SetAppVersion(const std::string& _Version);
    void SetWallClock(const platform::DateTime& _UtcNow);
    // Steps one frame that ends the game clock at `_Seconds` (no frame when already there).
    void RunTo(double _Seconds);

    // What a file holds on disk (read by another store), or nothing when it is absent.
    std::optional<platform::SaveValue> OnDisk(const std::string& _Path, const std::string& _Key) const;
    bool ExistsOnDisk(const std::string& _Path) const;
    std::string FullPath(const std::string& _Path) const { return m_Dir / _Path; }

    struct Commit {
        double time;
        std::string path;  // relative, "Save/Player.es3"
    };
    std::vector<Commit> m_Commits;

    outpost::test::TempDir m_Dir;
    std::shared_ptr<platform::SaveFileStore> m_Store;
    std::string m_FailingPath;
    std::unique_ptr<engine::Runtime> m_Runtime;
};

}  // namespace outpost::gametest
