// The shipped `outpost` with its remote configuration served by a ZuzoDir server on
// 127.0.0.1 (the deployment setting OUTPOST_ZUZODIR_HOST names it): what the server sends
// reaches the autoplay's run, and a server that is down, answers garbage or answers an HTTP
// error leaves the run on the configuration it had before.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "framework/Save/SaveManager.h"
#include "platform/save/SaveFileStore.h"
#include "support/platform/TempDir.h"
#include "support/sdk/ZuzoDirTestServer.h"

namespace {

namespace fs = std::filesystem;
using Nuvio::Sdk::ZuzoDir::Json;
using outpost::test::ScriptedResponse;
using outpost::test::TempDir;
using outpost::test::ZuzoDirTestServer;

struct ChildRun {
    std::vector<std::string> out;  // standard output and error, in order
    int status = -1;
    std::string All() const {
        std::string all;
        for (const std::string& line : out) all += line + "\n";
        return all;
    }
    bool Printed(const std::string& _Text) const { return All().find(_Text) != std::string::npos; }
};

// `outpost` with these arguments over the data folder, its remote configuration at `_Host`,
// with these further settings in its environment.
ChildRun Outpost(const std::string& _Host, const std::string& _DataDir, std::vector<std::string> _Args,
                 const std::vector<std::pair<std::string, std::string>>& _Environment = {}) {
    int pipeFd[2];
    EXPECT_EQ(::pipe(pipeFd), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipeFd[1], 1);
        ::dup2(pipeFd[1], 2);
        ::close(pipeFd[0]);
        ::close(pipeFd[1]);
        ::setenv("OUTPOST_ZUZODIR_HOST", _Host.c_str(), 1);
        ::unsetenv("OUTPOST_PERSISTENT_DATA_PATH");  // the SDK keeps its caches in the data folder
        for (const auto& [name, value] : _Environment) ::setenv(name.c_str(), value.c_str(), 1);
        std::vector<std::string> args{OUTPOST_BINARY, "--data-dir", _DataDir};
        for (std::string& a : _Args) args.push_back(std::move(a));
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipeFd[1]);
    ChildRun run;
    FILE* out = ::fdopen(pipeFd[0], "r");
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, out)) {
        std::string line(buffer);
        if (!line.empty() && line.back() == '\n') line.pop_back();
        run.out.push_back(line);
    }
    std::fclose(out);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
    return run;
}

// The warning and error lines of the data folder's full log ("W …" and "E …").
std::vector<std::string> Problems(const std::string& _DataDir) {
    std::ifstream in(_DataDir + "/outpost.log");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("W ", 0) == 0 || line.rfind("E ", 0) == 0) lines.push_back(line);
    return lines;
}

std::optional<int32_t> SavedInt(const std::string& _DataDir, const std::string& _Key, const std::string& _File) {
    platform::SaveFileStore disk(_DataDir);
    disk.LoadIntoCache(_File);
    auto value = disk.TryLoad(_Key, _File);
    if (!value) return std::nullopt;
    return value->Get<int32_t>();
}

std::string Bytes(const std::string& _Path) {
    std::ifstream in(_Path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The general group as the server sends it.
ScriptedResponse GeneralGroup(const Json& _Values) {
    Json group = {{"id", "general"}, {"type", "general"}, {"hash", "h-" + _Values.dump()}, {"conf", _Values}};
    return ZuzoDirTestServer::Json(ZuzoDirTestServer::Answer(Json::array({group})).dump());
}

// Remote values that change what the pilot has to do on planet 1: every need at half its
// designed count, and the first bubble (mission 2) asking 30 wood instead of its 10. Either
// alone would give another count than both together (rounded to steps of 5: 5 or 35; both 15).
Json PlanetOneRemoteValues() {
    const Json bubbles = {{"bubbles",
                           {{{"name", "Bubble_North"},
                             {"tiers", {{{"tierNumber", 0}, {"timer", 0}, {"resources", {{{"type", "Wood"}, {"amount", 30}}}}}}}}}}};
    return {{"RESSOURCE_NEED_MULTIPLIER_ROUNDED", 0.5},
            {"ADAPTATIVE_MONET_ENABLED", false},
            {"BUBBLE_SPOTS_CONFIG_WORLD1", bubbles.dump()},
            {"TARGET_FRAMERATE", 30}};
}

constexpr const char* c_FirstBubbleCount = "NeedCurrency_0_Count_NeedSpot";  // Bubble_North's need
constexpr const char* c_FirstBubbleGiven = "NeedCurrency_0_NeedSpot";
const std::string c_CacheFile = "Nuvio/ZuzoDir/remote-config-cache.json";

TEST(RemoteRunTest, TheServersTunablesAndBubblePayloadShapeTheAutoplaysRunAndAreKeptForTheNextLaunch) {
    ZuzoDirTestServer server;
    Json values = PlanetOneRemoteValues();
    // On a phone, the publisher's ad-quality key from the server starts the ad-quality SDK.
    values["APPHARBR_SDK"] = {{"Enabled", true},          {"AndroidApiKey", "publisher-key-7"}, {"IosApiKey", ""},
                              {"IsDebug", false},         {"MonitorRewardedAds", true},        {"MonitorInterstitialAds", true},
                              {"MonitorBannerAds", true}};
    server.ScriptConfig(GeneralGroup(values));
    TempDir data;
    const ChildRun run = Outpost(server.Host(), data.Path(), {"--autoplay", "--until-mission", "3", "--seed", "5"},
                                 {{"OUTPOST_DEVICE_PROFILE", "android"}});
    ASSERT_EQ(run.status, 0) << run.All();
    EXPECT_GE(server.ConfigRequestCount(), 1u);

    // The pilot paid the first bubble what the server asked for, and no more.
    EXPECT_TRUE(run.Printed("mission 2 done (Mission1_InflateNorth)")) << run.All();
    EXPECT_TRUE(run.Printed("Autoplay: reached mission 3")) << run.All();
    EXPECT_EQ(SavedInt(data.Path(), c_FirstBubbleCount, SaveManager::c_LevelFile), 15);
    EXPECT_EQ(SavedInt(data.Path(), c_FirstBubbleGiven, SaveManager::c_LevelFile), 15);
    EXPECT_TRUE(run.Printed("TARGET_FRAMERATE = 30")) << run.All();
    EXPECT_NE(Bytes(data / "outpost.log").find("AppHarbr initialization completed successfully!"), std::string::npos);
    EXPECT_EQ(Problems(data.Path()), std::vector<std::string>{});

    // The answer is stored with the game's data for the next launch.
    EXPECT_TRUE(fs::exists(data / c_CacheFile));
    EXPECT_NE(Bytes(data / c_CacheFile).find("Bubble_North"), std::string::npos);
}

// A launch after one that stored the server's answer: whatever goes wrong with this
// launch's fetch, the run plays on the stored values, the store keeps them, and the log says
// what went wrong in one line.
struct FailedFetch {
    const char* name;
    std::optional<ScriptedResponse> answer;  // none: nothing listens at the host
    const char* logged;
};

TEST(RemoteRunTest, AFetchThatFailsLeavesTheRunOnTheStoredValues) {
    ZuzoDirTestServer server;
    server.ScriptConfig(GeneralGroup(PlanetOneRemoteValues()));
    TempDir first;
    ASSERT_EQ(Outpost(server.Host(), first.Path(), {"--frames", "60"}).status, 0);
    const std::string stored = Bytes(first / c_CacheFile);
    ASSERT_FALSE(stored.empty());

    const std::vector<FailedFetch> cases{
        {"server down", std::nullopt, "W Failed to fetch config due to network error"},
        {"malformed answer", ZuzoDirTestServer::Json("{\"config_groups\": [ {\"id\": "), "E Failed to fetch config. Payload deserialization error"},
        {"HTTP error", ZuzoDirTestServer::Error(503, "UNAVAILABLE", "maintenance"), "E Failed to fetch config."},
    };
    for (const FailedFetch& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir data;
        fs::copy(first.Path(), data.Path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        fs::remove(data / "outpost.log");
        std::optional<ZuzoDirTestServer> failing;
        std::string host = outpost::test::RefusingUrl();
        if (c.answer) {
            failing.emplace();
            failing->ScriptConfig(*c.answer);
            host = failing->Host();
        }
        const ChildRun run = Outpost(host, data.Path(), {"--seconds", "12"});
        ASSERT_EQ(run.status, 0) << run.All();
        EXPECT_TRUE(run.Printed("Remote variables: initialised; TARGET_FRAMERATE = 30")) << run.All();
        EXPECT_TRUE(run.Printed("phase LOADING -> GAME (planet 1)")) << run.All();
        EXPECT_EQ(Bytes(data / c_CacheFile), stored);
        const std::vector<std::string> problems = Problems(data.Path());
        ASSERT_EQ(problems.size(), 1u) << run.All();
        EXPECT_EQ(problems[0].rfind(c.logged, 0), 0u) << problems[0];
        if (failing) {
            EXPECT_GE(failing->ConfigRequestCount(), 1u);
        }
    }
}

TEST(RemoteRunTest, AFirstLaunchWhoseFetchFailsPlaysOnTheShippedValues) {
    TempDir data;
    const ChildRun run = Outpost(outpost::test::RefusingUrl(), data.Path(), {"--seconds", "12"});
    ASSERT_EQ(run.status, 0) << run.All();
    EXPECT_TRUE(run.Printed("Remote variables: initialised; TARGET_FRAMERATE = 60")) << run.All();
    EXPECT_TRUE(run.Printed("phase LOADING -> GAME (planet 1)")) << run.All();
    // The shipped first bubble: 10 wood at the shipped multiplier, in steps of 5.
    EXPECT_EQ(SavedInt(data.Path(), c_FirstBubbleCount, SaveManager::c_LevelFile), 10);
    EXPECT_FALSE(fs::exists(data / c_CacheFile));
    EXPECT_EQ(Problems(data.Path()).size(), 1u);
}

}  // namespace
