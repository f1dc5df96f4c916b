#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <iterator>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/Save/SaveManager.h"
#include "platform/io/Files.h"
#include "platform/save/SaveFileStore.h"
#include "platform/store/ScriptablePurchaseStore.h"
#include "support/platform/TempDir.h"

namespace {

using outpost::test::TempDir;

struct ChildRun {
    std::vector<std::string> lines;
    bool killed = false;
    int status = -1;  // the exit status when it was not killed
};

// Runs `outpost` with the arguments; when `_KillAt` is given, the process is killed with
// SIGKILL as soon as it prints a line matching it (after `_SkipMatches` earlier matches).
ChildRun Outpost(const std::vector<std::string>& _Args, const std::optional<std::regex>& _KillAt = std::nullopt,
            int _SkipMatches = 0) {
    int pipeFd[2];
    EXPECT_EQ(::pipe(pipeFd), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipeFd[1], 1);
        ::close(pipeFd[0]);
        ::close(pipeFd[1]);
        ::setenv("OUTPOST_AUTOPLAY_TRACE", "1", 1);  // the pilot's walks mark the kill points
        std::vector<char*> argv;
        std::string binary = OUTPOST_BINARY;
        argv.push_back(binary.data());
        std::vector<std::string> args = _Args;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(binary.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(pipeFd[1]);
    ChildRun run;
    FILE* out = ::fdopen(pipeFd[0], "r");
    char buffer[4096];
    int matches = 0;
    while (std::fgets(buffer, sizeof buffer, out)) {
        std::string line(buffer);
        if (!line.empty() && line.back() == '\n') line.pop_back();
        run.lines.push_back(line);
        if (_KillAt && !run.killed && std::regex_search(line, *_KillAt) && matches++ >= _SkipMatches) {
            ::kill(child, SIGKILL);
            run.killed = true;
        }
    }
    std::fclose(out);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
    return run;
}

std::string Joined(const ChildRun& _Run) {
    std::string all;
    for (const std::string& line : _Run.lines) all += line + "\n";
    return all;
}

// What a fresh process would read from the data folder.
int32_t Saved(const std::string& _Dir, const std::string& _Key, const std::string& _File, int32_t _Default) {
    platform::SaveFileStore disk(_Dir);
    disk.LoadIntoCache(_File);
    auto value = disk.TryLoad(_Key, _File);
    return value && value->Type() == platform::SaveValueType::Int ? value->Get<int32_t>() : _Default;
}

bool SavedFlag(const std::string& _Dir, const std::string& _Key, const std::string& _File) {
    platform::SaveFileStore disk(_Dir);
    disk.LoadIntoCache(_File);
    auto value = disk.TryLoad(_Key, _File);
    return value && value->Type() == platform::SaveValueType::Bool && value->Get<bool>();
}

// The highest mission number the story printed as begun ("mission N begun").
int32_t LastMissionBegun(const ChildRun& _Run) {
    static const std::regex begun("mission ([0-9]+) begun");
    int32_t last = 0;
    for (const std::string& line : _Run.lines) {
        std::smatch m;
        if (std::regex_search(line, m, begun)) last = std::max(last, std::stoi(m[1]));
    }
    return last;
}

bool Reached(const std::string& _Dir, const std::string& _Goal) {
    platform::SaveFileStore disk(_Dir);
    disk.LoadIntoCache(SaveManager::c_LevelFile);
    auto value = disk.TryLoad("Goal_" + _Goal, SaveManager::c_LevelFile);
    return value && value->Type() == platform::SaveValueType::Bool && value->Get<bool>();
}

struct KillPoint {
    const char* name;
    const char* line;  // the kill comes when the run prints this
    int skip;          // ...for the (skip + 1)-th time
};
void PrintTo(const KillPoint& _Point, std::ostream* _Out) { *_Out << _Point.name; }

// `outpost --autoplay` killed with SIGKILL at one point of planet 1 and started again on the
// same data folder: the new run goes on from what was saved, finishes the same missions, keeps
// every mission it had finished and leaves no temporary save file behind.
class KillRestartTest : public ::testing::TestWithParam<KillPoint> {};

TEST_P(KillRestartTest, AKilledRunStartedAgainGoesOnWithoutLosingWhatWasPaid) {
    TempDir dir;
    const std::vector<std::string> run = {"--autoplay", "--until-mission", "11", "--seed", "11", "--data-dir", dir.Path()};
    const ChildRun killed = Outpost(run, std::regex(GetParam().line), GetParam().skip);
    ASSERT_TRUE(killed.killed) << "the run never reached the kill point:\n" << Joined(killed);
    const int32_t missionBefore = LastMissionBegun(killed);
    ASSERT_GE(missionBefore, 1) << Joined(killed);
    // The game writes its save cache every two minutes of play and on pause and quit, so a kill
    // can lose the missions done since the last write, never one that reached the disk.
    static const char* const c_Chain[] = {"Tuto1_LearnToMove",   "Mission1_InflateNorth", "Tuto3_ZoomOut",
                                          "Tuto4_OpenMiniMap",   "Tuto5_GoToDesk",       "Tuto6_UpgradeSpeed",
                                          "Tuto7_KillGuards",    "Tuto8_GetFreeReward",  "Mission2_InflateEast",
                                          "Mission3_RepairBarrage"};
    int32_t onDisk = 0;
    while (onDisk < static_cast<int32_t>(std::size(c_Chain)) && Reached(dir.Path(), c_Chain[onDisk])) ++onDisk;

    const ChildRun restarted = Outpost(run);
    const std::string story = Joined(restarted);
    ASSERT_EQ(restarted.status, 0) << story;
    EXPECT_NE(story.find("Autoplay: reached mission 11"), std::string::npos) << story;
    // It resumes after the missions the disk had finished: nothing saved is asked again.
    static const std::regex firstBegun("mission ([0-9]+) begun");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(story, m, firstBegun)) << story;
    EXPECT_GE(std::stoi(m[1]), onDisk + 1) << "the disk had " << onDisk << " missions done\n" << story;
    for (const char* goal : c_Chain) EXPECT_TRUE(Reached(dir.Path(), goal)) << goal;
    EXPECT_EQ(Saved(dir.Path(), "Level", SaveManager::c_PlayerFile, 1), 1);
    EXPECT_TRUE(platform::Files::List(dir.Path(), "*.tmp-*", true).empty());
}

// The numbers count the tutorial's steps as missions: mission 9 is the planet's second bubble,
// the first mission after the tutorial and its free reward; with seed 11 the sixth walk to pay
// goes back to that bubble's half-paid gauge, and the 131st harvest is for mission 10 (the
// rocks of the barrage).
INSTANTIATE_TEST_SUITE_P(KillPoints, KillRestartTest,
                         ::testing::Values(KillPoint{"AsTheSecondMissionBegins", "mission 2 begun", 0},
                                           KillPoint{"InTheMiddleOfAPayment", "autoplay: pay at", 5},
                                           KillPoint{"WhileHarvestingForTheThirdMission", "autoplay: harvest at", 130}),
                         [](const ::testing::TestParamInfo<KillPoint>& _Info) { return std::string(_Info.param.name); });

// Killed while the repaired ship takes off: the restarted run asks again for none of the
// missions that had reached the disk and takes off. Killed on the planet map after it: the
// restarted run opens planet 2 at once, the planet number on disk. No leftover file either way.
TEST(KillAtTakeOffTest, ARunKilledDuringTheLaunchTakesOffAgainWithoutRepayingWhatReachedTheDisk) {
    TempDir dir;
    const std::vector<std::string> run = {"--autoplay", "--seed", "11", "--data-dir", dir.Path()};
    const ChildRun killed = Outpost(run, std::regex("phase WAITING_TO_LAUNCH -> LAUNCH"));
    ASSERT_TRUE(killed.killed) << "the run never reached the launch:\n" << Joined(killed);
    static const char* const c_Chain[] = {
        "Tuto1_LearnToMove",  "Mission1_InflateNorth",  "Tuto3_ZoomOut",         "Tuto4_OpenMiniMap",
        "Tuto5_GoToDesk",     "Tuto6_UpgradeSpeed",     "Tuto7_KillGuards",      "Tuto8_GetFreeReward",
        "Mission2_InflateEast", "Mission3_RepairBarrage", "Mission4_RescueWorker", "Mission5_CollectWood",
        "Mission6_RepairWorkerHouse", "Mission7_CollectFromWorkerHouse", "Mission8_PickUpCrate",
        "Mission9_SellResources", "Mission10_InflateFarNorth", "Mission10b_UnlockConverter"};
    int32_t onDisk = 0;
    while (onDisk < static_cast<int32_t>(std::size(c_Chain)) && Reached(dir.Path(), c_Chain[onDisk])) ++onDisk;

    const ChildRun restarted = Outpost(run);
    const std::string story = Joined(restarted);
    ASSERT_EQ(restarted.status, 0) << story;
    EXPECT_NE(story.find("autoplay: planet finished (1 of 1)"), std::string::npos) << story;
    static const std::regex firstBegun("mission ([0-9]+) begun");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(story, m, firstBegun)) << story;
    EXPECT_GE(std::stoi(m[1]), onDisk + 1) << "the disk had " << onDisk << " missions done\n" << story;
    // The planet done, the files hold the next one.
    EXPECT_EQ(Saved(dir.Path(), "Level", SaveManager::c_PlayerFile, 1), 2);
    EXPECT_TRUE(platform::Files::List(dir.Path(), "*.tmp-*", true).empty());
}

TEST(KillAtTakeOffTest, ARunKilledOnThePlanetMapOpensTheNextPlanetAgain) {
    TempDir dir;
    const ChildRun killed = Outpost({"--autoplay", "--planets", "2", "--seed", "11", "--data-dir", dir.Path()},
                                    std::regex("phase LAUNCH -> META_VIEW"));
    ASSERT_TRUE(killed.killed) << "the run never reached the planet map:\n" << Joined(killed);
    // The panel numbers each planet's missions from 1: the restarted run stops at planet 2's first.
    const ChildRun restarted = Outpost({"--autoplay", "--until-mission", "1", "--seed", "11", "--data-dir", dir.Path()});
    const std::string story = Joined(restarted);
    ASSERT_EQ(restarted.status, 0) << story;
    EXPECT_NE(story.find("planet 2 (Planet2) loaded"), std::string::npos) << story;
    EXPECT_EQ(story.find("(Planet1) loaded"), std::string::npos) << "planet 1 was played again\n" << story;
    EXPECT_EQ(Saved(dir.Path(), "Level", SaveManager::c_PlayerFile, 1), 2);
    EXPECT_TRUE(platform::Files::List(dir.Path(), "*.tmp-*", true).empty());
}

// The payments the store has taken and the game not yet confirmed (its record file).
size_t UnconfirmedInStore(const std::string& _Dir) {
    const std::optional<std::string> text = platform::Files::TryReadText(_Dir + "/store-records.json");
    return text ? nlohmann::json::parse(*text).at("unconfirmed").size() : 0;
}

// Killed during the starter pack's purchase (offered after the tutorial; seed 11 buys it): at
// the tap on its buy button, before the store answers; a moment later, once the store took the
// payment and before the game heard of it (the store's record file written as that kill leaves
// it); or right after the game confirmed it. A payment the store took before the kill is handed
// back at the restart and granted then; in every case the pack reaches the disk once, whole (its
// flag, the purchase count and its rewards together), no purchase is left unconfirmed, and the
// run goes on.
struct PurchaseKill {
    const char* name;
    const char* line;
    bool storeTookPayment;  // the store's records as a kill after its payment leaves them
};
void PrintTo(const PurchaseKill& _Point, std::ostream* _Out) { *_Out << _Point.name; }

class KillDuringPurchaseTest : public ::testing::TestWithParam<PurchaseKill> {};

TEST_P(KillDuringPurchaseTest, TheRestartedRunGrantsThePackExactlyOnce) {
    TempDir dir;
    const std::string player = SaveManager::c_PlayerFile;
    const std::vector<std::string> run = {"--autoplay", "--until-mission", "10", "--seed", "11", "--data-dir", dir.Path()};
    const ChildRun killed = Outpost(run, std::regex(GetParam().line));
    ASSERT_TRUE(killed.killed) << "the run never reached the kill point:\n" << Joined(killed);
    if (GetParam().storeTookPayment) {
        ASSERT_FALSE(SavedFlag(dir.Path(), "IAP_starter_pack_1_Bought", player));
        const std::string pack = std::string(platform::ScriptablePurchaseStore::c_StoreIdPrefix) + "starter_pack_1";
        platform::Files::WriteText(dir.Path() + "/store-records.json",
                                   nlohmann::json{{"lastTransaction", 1},
                                                  {"owned", {pack}},
                                                  {"unconfirmed", {{{"storeId", pack},
                                                                    {"transactionId", "T1"},
                                                                    {"date", "2026-01-01T00:00:00Z"}}}}}
                                       .dump());
    }

    // What a fresh process reads after the kill: the pack whole or not at all.
    const bool grantedBefore = SavedFlag(dir.Path(), "IAP_starter_pack_1_Bought", player);
    const int32_t takenBefore = Saved(dir.Path(), "IAPTakenCount", player, 0);
    EXPECT_EQ(takenBefore, grantedBefore ? 1 : 0);
    if (grantedBefore) {
        EXPECT_GE(Saved(dir.Path(), "Money", player, 0), 2000);
        EXPECT_GE(Saved(dir.Path(), "RVTicket", player, 0), 10);
    }
    // Confirmed to the store means granted and written first.
    if (Joined(killed).find("autoplay: bought \"Starter pack\"") != std::string::npos) {
        EXPECT_TRUE(grantedBefore);
        EXPECT_EQ(UnconfirmedInStore(dir.Path()), 0u);
    }
    const bool paid = grantedBefore || UnconfirmedInStore(dir.Path()) > 0;

    const ChildRun restarted = Outpost(run);
    const std::string story = Joined(restarted);
    ASSERT_EQ(restarted.status, 0) << story;
    EXPECT_NE(story.find("Autoplay: reached mission 10"), std::string::npos) << story;
    // No error in the restarted run's part of the log (a pack handed back while the game starts
    // is granted before the HUD is up).
    const std::string log = platform::Files::TryReadText(dir.Path() + "/outpost.log").value_or("");
    const size_t lastHeader = log.rfind("==== outpost run");
    std::istringstream lastRun(log.substr(lastHeader == std::string::npos ? 0 : lastHeader));
    for (std::string line; std::getline(lastRun, line);) EXPECT_NE(line.rfind("E ", 0), 0u) << line;
    static const std::regex purchases("([0-9]+) purchase\\(s\\)");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(story, m, purchases)) << story;
    const int32_t boughtAfter = std::stoi(m[1]);
    if (paid) {
        EXPECT_EQ(story.find("bought \"Starter pack\""), std::string::npos) << "the paid pack was sold again\n" << story;
        EXPECT_TRUE(SavedFlag(dir.Path(), "IAP_starter_pack_1_Bought", player)) << "a paid pack was never granted";
    }

    // Every grant counted once, under its own transaction; the pack's tickets given once.
    EXPECT_EQ(Saved(dir.Path(), "IAPTakenCount", player, 0), takenBefore + boughtAfter) << story;
    platform::SaveFileStore disk(dir.Path());
    disk.LoadIntoCache(player);
    int32_t transactions = 0;
    for (const std::string& key : disk.Keys(player))
        if (key.rfind("IAP_Transaction_", 0) == 0) ++transactions;
    EXPECT_EQ(transactions, takenBefore + boughtAfter) << "a transaction was granted twice or under a reused id";
    EXPECT_LT(Saved(dir.Path(), "RVTicket", player, 0), 20) << "the pack's tickets were given twice";
    EXPECT_EQ(UnconfirmedInStore(dir.Path()), 0u) << "the store still waits for a confirmation";
    EXPECT_TRUE(platform::Files::List(dir.Path(), "*.tmp-*", true).empty());
}

INSTANTIATE_TEST_SUITE_P(PurchaseKills, KillDuringPurchaseTest,
                         ::testing::Values(PurchaseKill{"AtTheBuyTap", "autoplay: tapped buy on the offer", false},
                                           PurchaseKill{"AfterTheStoreTookThePayment", "autoplay: tapped buy on the offer", true},
                                           PurchaseKill{"RightAfterTheGameConfirmed", "autoplay: bought \"Starter pack\"", false}),
                         [](const ::testing::TestParamInfo<PurchaseKill>& _Info) { return std::string(_Info.param.name); });

}  // namespace
