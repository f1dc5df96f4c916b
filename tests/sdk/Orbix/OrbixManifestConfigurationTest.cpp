/*
 * Exercises string lookups in a JSON build manifest, whose entries pair a dotted path with a
 * value. A test points the configuration at a resources directory, then asks for a path as a list
 * of parts, which are joined with dots before the search. The answer is a bool plus an output
 * string, and the output is overwritten on failure too. The directory and settings are static
 * state, so they hold for the lookups that follow.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "sdk/foundation/Orbix/OrbixManifestConfiguration.h"
#include "support/sdk/SdkTestFixture.h"

using RavuvEvora::Orbix::OrbixManifestConfiguration;

namespace {

class ManifestTest : public Nuvio::Sdk::Testing::SdkTestFixture {
protected:
    // The directory is wiped first so that files of an earlier run cannot leak in; using one name
    // twice within a test would therefore delete the first manifest.
    std::filesystem::path Dir(const std::string& name) {
        const char* tmp = std::getenv("OUTPOST_TEST_TMP");
        auto dir = std::filesystem::path(tmp ? tmp : "/tmp") / ("manifest-" + name);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        return dir;
    }
    std::filesystem::path WithManifest(const std::string& name, const std::string& text) {
        auto dir = Dir(name);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a lookup opens the file.
        std::ofstream(dir / "nuvio_data.json") << text;
        return dir;
    }
};

}  // namespace

TEST_F(ManifestTest, LooksUpTheJoinedPath) {
    OrbixManifestConfiguration::SetResourcesDirectory(WithManifest("lookup", R"({"entries": [
        {"path": "zuzodir.host", "value": "config.example"},
        {"path": "app", "value": "top"},
        {"path": "zuzodir.host", "value": "second"}]})"));
    // Starting from a non-empty string shows that a lookup really writes its output.
    std::string data = "stale";
    EXPECT_TRUE(OrbixManifestConfiguration::TryGetString(data, {"zuzodir", "host"}));
    EXPECT_EQ(data, "config.example");  // the first of two equal keys is kept
    EXPECT_TRUE(OrbixManifestConfiguration::TryGetString(data, {"app"}));
    EXPECT_EQ(data, "top");
    EXPECT_FALSE(OrbixManifestConfiguration::TryGetString(data, {"zuzodir", "missing"}));
    EXPECT_EQ(data, "");
    EXPECT_EQ(m_Log.Count(engine::LogType::Warning, "appears twice"), 1u);
}

TEST_F(ManifestTest, AMissingOrCorruptManifestAnswersFalseWithEmptyData) {
    for (auto dir : {Dir("missing"), WithManifest("corrupt", "{\"entries\": [")}) {
        OrbixManifestConfiguration::SetResourcesDirectory(dir);
        std::string data = "stale";
        EXPECT_FALSE(OrbixManifestConfiguration::TryGetString(data, {"app", "name"}));
        // The second lookup must fail in the same way without logging again: two directories with
        // two lookups each give two log lines, not four.
        EXPECT_FALSE(OrbixManifestConfiguration::TryGetString(data, {"app", "name"}));
        EXPECT_EQ(data, "");
    }
    EXPECT_EQ(m_Log.Count("Build manifest"), 2u);  // each reported once
}

TEST_F(ManifestTest, SettingsTakePrecedenceAndTheShippedManifestHoldsNoAccessToken) {
    std::string data;
    EXPECT_TRUE(OrbixManifestConfiguration::TryGetString(data, {"app", "name"}));  // content/Resources
    EXPECT_EQ(data, "Outpost");
    EXPECT_FALSE(OrbixManifestConfiguration::TryGetString(data, {"zuzodir", "access_token"}));
    // The setting is stored under the constant path but found through the separate parts, so both
    // must lead to the same key. It also works after a failed lookup of that key.
    OrbixManifestConfiguration::SetSetting(OrbixManifestConfiguration::c_AccessTokenPath, "from-setting");
    EXPECT_TRUE(OrbixManifestConfiguration::TryGetString(data, {"zuzodir", "access_token"}));
    EXPECT_EQ(data, "from-setting");
}
