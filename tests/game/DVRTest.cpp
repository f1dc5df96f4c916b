/*
 * Checks the compiled tunables against a hand-written copy of the published table, then checks how
 * remote values replace the defaults. One test walks DVR::Entries() beside the parsed rows; the
 * others use RemoteLayerDriver to push values or complete initialisation and then read through the
 * accessors. The order of the driver calls matters: values pushed before initialisation stay
 * hidden behind the defaults until it completes. JSON defaults appear in the rows as the word
 * json, and CheckJsonDefault holds what they must contain.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "framework/Tunables/DVR.h"
#include "sdk/foundation/Tarsk/RemoteLayerDriver.h"
#include "support/sdk/SdkTestFixture.h"

using RavuvEvora::Tarsk::RemoteLayerDriver;
using Json = nlohmann::json;

namespace {

// The tunables as published: key, type and compiled default, one per line. JSON defaults
// ("json") are checked by their content below.
const char* const c_PublishedRows = R"(
ADAPTATIVE_LOGIC_BAGUPGRADE_SPAWN bool false
ADAPTATIVE_MONET_ENABLED bool true
ADAPTATIVE_MONET_INCREMENT double 0.025
ADAPTATIVE_MONET_MAX_RV_COUNT int 8
ADAPTATIVE_MONET_MULTIPLIER double 1
AF_AD_VIEW_BANNER_TRIGGER_CADENCE int 1
AF_AD_VIEW_BANNER_TRIGGER_ENABLED bool false
AF_AD_VIEW_BANNER_TRIGGER_VALUE_THRESHOLD double 0
AF_AD_VIEW_INTERSTITIAL_TRIGGER_CADENCE int 1
AF_AD_VIEW_INTERSTITIAL_TRIGGER_ENABLED bool false
AF_AD_VIEW_INTERSTITIAL_TRIGGER_VALUE_THRESHOLD double 0
AF_AD_VIEW_REWARDED_VIDEO_TRIGGER_CADENCE int 20
AF_AD_VIEW_REWARDED_VIDEO_TRIGGER_ENABLED bool true
AF_AD_VIEW_REWARDED_VIDEO_TRIGGER_VALUE_THRESHOLD double 0
APPHARBR_SDK string json
ARROW_CHARACTER_TUTOMISSIONS bool false
BAG_BILLS_ICON bool true
BUBBLE_SPOTS_CONFIG_WORLD1 string json
BUBBLE_SPOTS_CONFIG_WORLD2 string json
BUBBLE_SPOTS_CONFIG_WORLD3 string json
BUBBLE_SPOTS_CONFIG_WORLD4 string json
CLAIM_REWARD_ON_OFF bool false
DAILY_REWARDS_DAY_1 int 100
DAILY_REWARDS_DAY_2 int 200
DAILY_REWARDS_DAY_3 int 2
DAILY_REWARDS_DAY_4 int 300
DAILY_REWARDS_DAY_5 int 400
DAILY_REWARDS_DAY_6 int 4
DAILY_REWARDS_DAY_7 int 1
ENABLE_BUSY_BUFFER_ZONES bool true
ENABLE_FREE_TRIAL_SUBSCRIPTION bool false
ENABLE_OLD_BAG_SYSTEM bool false
EXTRACTOR_CAPACITY_AND_TIME bool false
EXTRACTOR_OFFLINE_EARNINGS bool false
FIRST_INTERSTITIAL_SECONDS int 300
FREE_RV_TICKETS bool false
FREETRIAL_BAG int 0
FREETRIAL_GOLDSUIT int 0
FREETRIAL_HOVERBOARD int 0
GCD_GRIND_UPGRADE double 20
GOLDEXTRACTOR_POSITION int 0
IAP_POPUP_WHEN_RETURNINGTOGAME int 0
IF_BRIDGE_BUILT_INTERSTITIAL_TIMER_CUT bool false
INITIAL_META_MAP bool false
INTERNET_BLOCK_ENABLE bool false
INTERSTITIAL_FREQUENCY_SECONDS int 120
INTERSTITIAL_HVA_ENABLE bool false
INTERSTITIAL_SECONDS_AFTER_RV int 240
INTERSTITIAL_TIMER_PERINSTALLS_VS_PERSESSIONS bool true
IS_AFTERRV_COOLDOWN string json
IS_FIRST_COOLDOWN string json
IS_REGULAR_COOLDOWN string json
IS_SAFEGUARD_COOLDOWN int 0
IS_TRIGGERS_CONFIG string json
LINEAR_PROGRESSION_ON_OFF bool false
MA_OFFERS string json
MISSION_FIFTEEN_ADDSTEP bool false
MISSION_ORDER_VARIATIONS int 0
MISSION_TWELVE_ADDSTEP bool false
NARRATIVE_PANELS_ENABLED bool false
NARRATIVE_PANELS_MISSIONS string json
NEW_TUTO_V31 bool true
NO_METAL_NO_ENNEMIS bool false
OFFLINE_TIMER_BUBBLES_P1 bool true
OFFLINE_TIMER_BUBBLES_P2 bool true
PLANET_0_ON_OFF bool true
PULSING_VFX_MISSIONS_UI bool true
REPAIRABLES_CONFIG_WORLD1 string json
RESSOURCE_NEED_MULTIPLIER_ROUNDED double 1.2
REWARD_MISSION_COMPLETED bool true
RV_ASTEROIDS_DELAY double 180
RV_ASTEROIDS_ON_OFF bool true
RV_ASTEROIDS_STARTDELAY double 250
RV_AUTOMATIC_TRIGGER bool false
RV_BAGTHRESHOLD_BAGBONUS double 0.5
RV_BAGTHRESHOLD_GOLDENBONUS double 0.8
RV_BAGTHRESHOLD_IAPBONUS double 0.5
RV_BAGTIMED_MULTIPLIER double 1
RV_BAGUPGRADE_VALUE int 20
RV_BUBBLETIMER_THRESHOLD double 15
RV_BUBBLETIMER_TIMECHUNK double 30
RV_CHESTDIAMOND_REWARD_AMOUNT int 100
RV_CHESTGOLD_REWARD_AMOUNT int 50
RV_CHESTWOOD_REWARD_AMOUNT int 100
RV_DAILY_LIMIT int -1
RV_DELAY_BAGBONUS double 90
RV_DELAY_GOLDENBONUS double 90
RV_DELAY_IAPBONUS double 90
RV_GRINDTIMED_DURATION_MULTIPLIER double 1
RV_HOVERBOARD_ACTIVATION bool true
RV_HOVERBOARD_DURATION_MULTIPLIER double 1
RV_HOVERBOARD_VALUE int 15
RV_HVA_ENABLE bool false
RV_PLACEMENT_OPTIMISATION_CHESTGOLD_CHESTDIAMOND bool false
RV_PROBAPROC_BAGBONUS double 0.4
RV_PROBAPROC_GOLDENBONUS double 0.2
RV_PROBAPROC_IAPBONUS double 0.1
RV_SPACECAPSULE_CONFIG string json
RV_SPOT_DELAY double 60
RV_SUITTIMED_DURATION_MULTIPLIER double 1
RV_TIMERBUBBLE_HOURCOUNT int 6
SFX_IMPLEMENTATION bool false
SPLASHSCREEN_DISPLAY_PLAYBUTTON int 2
STORYTELLING_ON bool false
TARGET_FRAMERATE int 60
W1_RESSOURCE_NEED_MUTLIPLIER_CENTERBUBBLE double 1.2
W1_RESSOURCE_NEED_MUTLIPLIER_EASTBRIDGE double 1.2
W1_RESSOURCE_NEED_MUTLIPLIER_EASTCLOSEBUBBLE double 1
W1_RESSOURCE_NEED_MUTLIPLIER_EASTFARBUBBLE double 1.2
W1_RESSOURCE_NEED_MUTLIPLIER_FARNORTHBRIDGE double 1.2
W1_RESSOURCE_NEED_MUTLIPLIER_FARWESTBRIDGE double 1.2
W1_RESSOURCE_NEED_MUTLIPLIER_NORTHCLOSEBRIDGE double 1.2
W1_RESSOURCE_NEED_MUTLIPLIER_NORTHCLOSEBUBBLE double 1.2
W1_RESSOURCE_NEED_MUTLIPLIER_NORTHEASTBRIDGE double 1.2
W1_RESSOURCE_NEED_MUTLIPLIER_NORTHEASTBUBBLE double 1.2
W1_RESSOURCE_NEED_MUTLIPLIER_NORTHFARBUBBLE double 1.2
W1_RESSOURCE_NEED_MUTLIPLIER_NORTHWESTBUBBLE double 1.2
W1_RESSOURCE_NEED_MUTLIPLIER_SOUTHBARRICADE double 1.2
W1_RESSOURCE_NEED_MUTLIPLIER_SOUTHBRIDGE double 1.2
W1_RESSOURCE_NEED_MUTLIPLIER_SOUTHCLOSEBUBBLE double 1
W1_RESSOURCE_NEED_MUTLIPLIER_SOUTHEASTBARRICADE double 1.2
W1_RESSOURCE_NEED_MUTLIPLIER_SOUTHEASTBUBBLE double 1.2
W1_RESSOURCE_NEED_MUTLIPLIER_SOUTHFARBUBBLE double 1.2
W1_RESSOURCE_NEED_MUTLIPLIER_SOUTHWESTBUBBLE double 0.8
W1_RESSOURCE_NEED_MUTLIPLIER_SPACESHIP double 1.2
W1_RESSOURCE_NEED_MUTLIPLIER_WESTCLOSEBRIDGE double 1.2
W1_RESSOURCE_NEED_MUTLIPLIER_WESTCLOSEBUBBLE double 1.2
W1_RESSOURCE_NEED_MUTLIPLIER_WESTFARBUBBLE double 1.2
WATERFALL_BANNER string json
WATERFALL_INTERSTITIAL string json
WATERFALL_REWARDED string json
)";

// One line of the table as raw text. The value stays a string because its reading depends on the
// type: 8 is parsed as an int, 0.025 as a double, and json is just a marker.
struct Row {
    std::string key, type, value;
};

// Splits on whitespace, three words per row, so line breaks carry no meaning and no field may
// contain a blank or be left out: a missing value would take the next row's key and shift
// everything after it. Reading stops at the first failed extraction, and an incomplete last row is
// dropped.
std::vector<Row> PublishedRows() {
    std::vector<Row> rows;
    std::istringstream in(c_PublishedRows);
    Row row;
    while (in >> row.key >> row.type >> row.value) rows.push_back(row);
    return rows;
}

// Gives the word used in the type column. A value outside the four enumerators reaches the final
// return, whose question mark equals no word in the table, so the type comparison fails.
const char* KindName(DVR::Kind kind) {
    switch (kind) {
        case DVR::Kind::Bool: return "bool";
        case DVR::Kind::Int: return "int";
        case DVR::Kind::Double: return "double";
        case DVR::Kind::String: return "string";
    }
    return "?";
}

// Builds the part of a waterfall default that holds no ad units. nlohmann reads a braced list of
// string-and-value pairs as an object, so these are nested objects, not arrays. The caller
// compares the whole result, so the style block must be present for a banner and absent for the
// other two keys.
Json WaterfallShape(bool banner) {
    Json shape = {{"MaxWaterfallAttempts", 3},
                  {"ExtraLoadAttempts", 2},
                  {"ExtraLoadDelay", {{"InitialValue", 500}, {"GrowthRate", 0.5}}}};
    if (banner) shape["DefaultBannerStyle"] = {{"Position", "Bottom"}, {"BackgroundColor", "#00000000"}};
    return shape;
}

// What each JSON default must hold.
void CheckJsonDefault(const std::string& key, const Json& value) {
    SCOPED_TRACE(key);
    // Compared as whole values, so an extra or missing member fails as well as a changed one.
    // Empty containers are spelled out because an empty object and an empty array compare unequal.
    // These twelve keys, the first bubble config and the three waterfalls make up the sixteen json
    // rows.
    const std::map<std::string, Json> exact = {
        {"APPHARBR_SDK",
         {{"Enabled", false}, {"AndroidApiKey", ""}, {"IosApiKey", ""}, {"IsDebug", false},
          {"MonitorRewardedAds", false}, {"MonitorInterstitialAds", false}, {"MonitorBannerAds", false}}},
        {"BUBBLE_SPOTS_CONFIG_WORLD2", Json::object()},
        {"BUBBLE_SPOTS_CONFIG_WORLD3", Json::object()},
        {"BUBBLE_SPOTS_CONFIG_WORLD4", Json::object()},
        {"REPAIRABLES_CONFIG_WORLD1", Json::object()},
        {"MA_OFFERS", Json::array()},
        {"IS_AFTERRV_COOLDOWN", {{"cooldownPerDay", {300, 300, 300, 300}}}},
        {"IS_FIRST_COOLDOWN", {{"cooldownPerDay", {300, 120, 120, 120}}}},
        {"IS_REGULAR_COOLDOWN", {{"cooldownPerDay", {120, 120, 120, 120}}}},
        {"IS_TRIGGERS_CONFIG",
         {{"worldElementUpgraded", false}, {"missionCompleted", false}, {"resourcesDropped", false},
          {"resourcesCollected", false}, {"menuClosed", false}}},
        {"NARRATIVE_PANELS_MISSIONS", {{"missionSteps", {6, 9, 12, 15, 19, 23}}}},
        {"RV_SPACECAPSULE_CONFIG",
         {{"enabled", false}, {"minimumPlayTime", 0}, {"offeredResourcePercentage", 0.5}, {"distance", 5},
          {"availableTime", 1}, {"cooldown", 5}}},
    };
    if (auto it = exact.find(key); it != exact.end()) {
        EXPECT_EQ(value, it->second);
        return;
    }
    if (key == "BUBBLE_SPOTS_CONFIG_WORLD1") {
        // A failed ASSERT leaves only this helper; the calling test goes on with the next row. It
        // has to come before the indexing below, which needs two bubbles.
        ASSERT_EQ(value.at("bubbles").size(), 2u);
        EXPECT_EQ(value["bubbles"][0]["name"], "EastCloseBubble");
        EXPECT_EQ(value["bubbles"][0]["tiers"].size(), 2u);
        EXPECT_EQ(value["bubbles"][1]["name"], "SouthCloseBubble");
        EXPECT_EQ(value["bubbles"][1]["tiers"].size(), 1u);  // contents: RemotePayloads tests
        return;
    }
    if (key.rfind("WATERFALL_", 0) == 0) {
        const bool banner = key == "WATERFALL_BANNER";
        // A copy, because the input is const and Ads is cut out of it. The ad units are saved
        // before the erase and checked by rule, while what is left must equal the common shape
        // exactly.
        Json rest = value;
        Json ads = rest.at("Ads");
        rest.erase("Ads");
        EXPECT_EQ(rest, WaterfallShape(banner));
        // Stops here on a wrong count, since ads[1] is read further down for the two kinds that
        // have two units.
        ASSERT_EQ(ads.size(), banner ? 1u : 2u);
        for (size_t i = 0; i < ads.size(); ++i) {
            EXPECT_FALSE(ads[i].at("AdUnitId").get<std::string>().empty());
            // Interstitials and rewarded videos: the high-value unit first.
            EXPECT_EQ(ads[i].at("IsHighValue"), !banner && i == 0);
        }
        if (!banner) {
            EXPECT_NE(ads[0]["AdUnitId"], ads[1]["AdUnitId"]);
        }
        return;
    }
    // Reached when a string row is added without an expectation, so a new JSON default cannot go
    // unchecked.
    ADD_FAILURE() << "no expectation for this JSON default";
}

class DVRTest : public Nuvio::Sdk::Testing::SdkTestFixture {};

}  // namespace

// Walks rows and entries by one index, so DVR::Entries() has to keep the order of the rows as well
// as their content. Adding, removing or moving a tunable needs the same edit in the table, and the
// total and the counts per type must follow: 37 + 30 + 48 + 16 = 131.
TEST_F(DVRTest, EveryTunableHasThePublishedKeyTypeAndDefault) {
    const auto rows = PublishedRows();
    const auto& entries = DVR::Entries();
    // Both sizes are asserted first because the loop is bounded by the rows alone and uses the
    // same index on the entries.
    ASSERT_EQ(rows.size(), 131u);
    ASSERT_EQ(entries.size(), rows.size());
    std::map<std::string, int> perType;
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        const auto& entry = entries[i];
        SCOPED_TRACE(row.key);
        EXPECT_EQ(entry.key, row.key);
        EXPECT_EQ(KindName(entry.kind), row.type);
        ++perType[row.type];
        // std::get throws if the entry holds another alternative than its row names, so the stored
        // type is checked along with the value. The exact comparison of doubles relies on the text
        // 0.025 and the literal 0.025 rounding to the same number.
        if (row.type == "bool") {
            EXPECT_EQ(std::get<bool>(entry.defaultValue), row.value == "true");
        } else if (row.type == "int") {
            EXPECT_EQ(std::get<int32_t>(entry.defaultValue), std::stoi(row.value));
        } else if (row.type == "double") {
            EXPECT_EQ(std::get<double>(entry.defaultValue), std::stod(row.value));
        } else {
            const auto& text = std::get<std::string>(entry.defaultValue);
            // Checks the syntax first, because parse throws on malformed text.
            ASSERT_TRUE(Json::accept(text)) << text;
            CheckJsonDefault(row.key, Json::parse(text));
        }
    }
    EXPECT_EQ(perType, (std::map<std::string, int>{{"bool", 37}, {"int", 30}, {"double", 48}, {"string", 16}}));
}

// The layer is ready but has delivered no values. Comparing read() with defaultValue compares
// variants, so the alternative must agree as well as the value. No warning may appear, as those
// belong to reads made before initialisation.
TEST_F(DVRTest, WithoutRemoteValuesEveryAccessorReturnsItsDefault) {
    RemoteLayerDriver::CompleteFirstUpdate();
    for (const auto& entry : DVR::Entries()) EXPECT_EQ(entry.read(), entry.defaultValue) << entry.key;
    EXPECT_EQ(DVR::TARGET_FRAMERATE(), 60);
    EXPECT_EQ(DVR::RV_DAILY_LIMIT(), -1);
    EXPECT_EQ(DVR::ADAPTATIVE_MONET_INCREMENT(), 0.025);
    EXPECT_EQ(DVR::RESSOURCE_NEED_MULTIPLIER_ROUNDED(), 1.2);
    EXPECT_TRUE(DVR::NEW_TUTO_V31());
    EXPECT_FALSE(DVR::NO_METAL_NO_ENNEMIS());
    EXPECT_TRUE(m_Log.Lines(engine::LogType::Warning).empty());
}

// The pushed 30 is held back at first: both reads give 60 and each logs its own warning, so the
// message is not limited to once per key. After initialisation the 30 shows up without being sent
// again.
TEST_F(DVRTest, ReadsBeforeInitialisationWarnEachTimeAndYieldTheDefault) {
    RemoteLayerDriver::PushUpdate(Json{{"TARGET_FRAMERATE", 30}});
    EXPECT_EQ(DVR::TARGET_FRAMERATE(), 60);
    EXPECT_EQ(DVR::TARGET_FRAMERATE(), 60);
    EXPECT_EQ(m_Log.Lines(engine::LogType::Warning),
              std::vector<std::string>(
                  2, "You're trying to access TARGET_FRAMERATE ZuzoDir value before ZuzoDir is initialised."));
    RemoteLayerDriver::CompleteInitialization();
    EXPECT_EQ(DVR::TARGET_FRAMERATE(), 30);
}

// A number or bool counts only when its JSON type fits the key; otherwise the default stands, with
// no conversion. So 200 for the double RV_ASTEROIDS_DELAY leaves 180.0, and 5.0 for the int
// RV_DAILY_LIMIT leaves -1. String keys also take arrays and objects, which come back as JSON
// text.
TEST_F(DVRTest, RemoteValuesOverrideWhenTheirJsonTypeMatches) {
    RemoteLayerDriver::CompleteFirstUpdate(Json{
        {"target_framerate", 30},              // keys match without regard to case
        {"RV_ASTEROIDS_DELAY", 200},           // an integer for a double key: not seen
        {"RV_ASTEROIDS_STARTDELAY", 300.0},
        {"RV_DAILY_LIMIT", 5.0},               // a float for an int key: not seen
        {"GOLDEXTRACTOR_POSITION", 3},
        {"SFX_IMPLEMENTATION", true},
        {"INITIAL_META_MAP", 1},               // a number for a bool key: not seen
        {"MA_OFFERS", Json::array()},
        {"RV_SPACECAPSULE_CONFIG", {{"enabled", true}, {"distance", 7.5}}},
        {"IS_TRIGGERS_CONFIG", R"({"menuClosed":true})"},
    });
    EXPECT_EQ(DVR::TARGET_FRAMERATE(), 30);
    EXPECT_EQ(DVR::RV_ASTEROIDS_DELAY(), 180.0);
    EXPECT_EQ(DVR::RV_ASTEROIDS_STARTDELAY(), 300.0);
    EXPECT_EQ(DVR::RV_DAILY_LIMIT(), -1);
    EXPECT_EQ(DVR::GOLDEXTRACTOR_POSITION(), 3);
    EXPECT_TRUE(DVR::SFX_IMPLEMENTATION());
    EXPECT_FALSE(DVR::INITIAL_META_MAP());
    EXPECT_EQ(DVR::MA_OFFERS(), "[]");
    // Parsed before comparing, so member order and spacing of the text do not matter.
    // IS_TRIGGERS_CONFIG was sent as a string and must come back character for character.
    EXPECT_EQ(Json::parse(DVR::RV_SPACECAPSULE_CONFIG()), (Json{{"enabled", true}, {"distance", 7.5}}));
    EXPECT_EQ(DVR::IS_TRIGGERS_CONFIG(), R"({"menuClosed":true})");

    // Nothing is cached: a later update is seen by the next read.
    RemoteLayerDriver::PushUpdate(Json{{"TARGET_FRAMERATE", 45}, {"RV_ASTEROIDS_DELAY", 200.0}});
    Pump();
    EXPECT_EQ(DVR::TARGET_FRAMERATE(), 45);
    // The float 200.0 is taken here, where the integer 200 was ignored above.
    EXPECT_EQ(DVR::RV_ASTEROIDS_DELAY(), 200.0);
}

// Catches an accessor wired to the wrong key. Numbers are built from the entry's position, strings
// from its key, and bools are inverted, so no expected value equals its default. In the published
// order the third entry is a double and gets 3.5, the fourth an int and gets 1004.
TEST_F(DVRTest, EachAccessorReadsItsOwnKey) {
    Json update = Json::object();
    std::map<std::string, DVR::Value> expected;
    int n = 0;
    for (const auto& entry : DVR::Entries()) {
        // Counts entries of every kind, so no int or double value is used twice.
        ++n;
        switch (entry.kind) {
            case DVR::Kind::Bool: update[entry.key] = !std::get<bool>(entry.defaultValue); break;
            case DVR::Kind::Int: update[entry.key] = 1000 + n; break;
            case DVR::Kind::Double: update[entry.key] = 0.5 + n; break;
            case DVR::Kind::String: update[entry.key] = std::string("value of ") + entry.key; break;
        }
    }
    RemoteLayerDriver::CompleteFirstUpdate(update);
    for (const auto& entry : DVR::Entries()) {
        switch (entry.kind) {
            case DVR::Kind::Bool: EXPECT_EQ(entry.read(), DVR::Value(update[entry.key].get<bool>())) << entry.key; break;
            case DVR::Kind::Int: EXPECT_EQ(entry.read(), DVR::Value(update[entry.key].get<int32_t>())) << entry.key; break;
            case DVR::Kind::Double: EXPECT_EQ(entry.read(), DVR::Value(update[entry.key].get<double>())) << entry.key; break;
            case DVR::Kind::String:
                EXPECT_EQ(entry.read(), DVR::Value(update[entry.key].get<std::string>())) << entry.key;
                break;
        }
    }
}
