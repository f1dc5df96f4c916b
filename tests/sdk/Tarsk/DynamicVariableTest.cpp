/*
 * Follows remote values from a JSON update into typed stores and back out through typed reads. An
 * update strips legacy prefixes from the keys, compares each raw token with the previous one, and
 * files a changed value under the type of its JSON token. A read normalises its key in the same
 * way and looks in the store of its own type only, falling back to the default. During play, reads
 * give defaults until initialisation completes, which is why most tests complete the first update
 * first. Updates from another thread wait for a pump.
 */
#include <gtest/gtest.h>

#include <thread>

#include "sdk/foundation/Application/PlayMode.h"
#include "sdk/foundation/Tarsk/DvrDatabase.h"
#include "sdk/foundation/Tarsk/DynamicVariable.h"
#include "sdk/foundation/Tarsk/RemoteLayerDriver.h"
#include "support/sdk/SdkTestFixture.h"

using namespace RavuvEvora::Tarsk;
using json = nlohmann::json;

namespace {
class DynamicVariableTest : public Nuvio::Sdk::Testing::SdkTestFixture {};
}  // namespace

// The supported types mirror JSON's booleans, integers, fractional numbers and strings; the
// rejected ones below show that near matches such as float or a 64-bit integer are not accepted in
// their place.
static_assert(IsDynamicVariableType<bool> && IsDynamicVariableType<int32_t> && IsDynamicVariableType<double> &&
              IsDynamicVariableType<std::string>);
static_assert(!IsDynamicVariableType<float> && !IsDynamicVariableType<int64_t> && !IsDynamicVariableType<const char*>);

TEST_F(DynamicVariableTest, AReadBeforeInitialisationWarnsWithTheKeyAsPassedAndReturnsTheDefault) {
    RemoteLayerDriver::PushUpdate(json{{"SPEED", 9}});  // stored, but not yet initialised
    // The value 9 is already stored, so getting 3 shows that the missing initialisation decides
    // and not a missing key. The warning quotes the key before its prefix is stripped.
    EXPECT_EQ(DynamicVariable<int32_t>::Get("i_Speed", 3), 3);
    EXPECT_EQ(m_Log.Lines(engine::LogType::Warning),
              std::vector<std::string>{"You're trying to access i_Speed ZuzoDir value before ZuzoDir is initialised."});
    int32_t value = -1;
    EXPECT_FALSE(DynamicVariable<int32_t>::TryGet("SPEED", value));
    // A failed TryGet overwrites the output with the type's default value, so -1 does not survive.
    EXPECT_EQ(value, 0);
    EXPECT_EQ(m_Log.Lines(engine::LogType::Warning).size(), 1u);  // TryGet does not warn
}

TEST_F(DynamicVariableTest, OutsidePlayTheEarlyReadLooksTheKeyUpWithoutWarning) {
    // Outside play there may be no initialisation to wait for, so the read goes straight to the
    // stored values and gives 9 instead of the default.
    Nuvio::Sdk::Foundation::PlayMode::SetIsPlaying(false);
    RemoteLayerDriver::PushUpdate(json{{"SPEED", 9}});
    EXPECT_EQ(DynamicVariable<int32_t>::Get("SPEED", 3), 9);
    EXPECT_TRUE(m_Log.Entries().empty());
}

TEST_F(DynamicVariableTest, TypedReadsFollowTheJsonTokenTypeAndTheKeyRules) {
    // Keys arrive in mixed case, with 2 and 2.0 as separate entries, because the token type and
    // not the numeric value selects the store.
    RemoteLayerDriver::CompleteFirstUpdate(json::parse(R"({
        "my_flag": true, "ratio_int": 2, "ratio_float": 2.0, "count": 7, "payload": {"a": [1, 2]},
        "title": "hello", "X_KEY": 5, "S_": "empty key", "A": 1.5, "list": [1, "x"]
    })"));
    m_Log.Clear();
    EXPECT_TRUE(DynamicVariable<bool>::Get("MY_FLAG", false));
    EXPECT_TRUE(DynamicVariable<bool>::Get("B_MY_FLAG", false));
    EXPECT_TRUE(DynamicVariable<bool>::Get("b_my_flag", false));
    EXPECT_EQ(DynamicVariable<double>::Get("RATIO_FLOAT", -1.0), 2.0);
    EXPECT_EQ(DynamicVariable<int32_t>::Get("RATIO_FLOAT", -1), -1);
    // The prefix letter is stripped but does not choose a type or convert: the value is an integer
    // token, so the double read gets its default.
    EXPECT_EQ(DynamicVariable<double>::Get("F_RATIO_INT", -1.0), -1.0);
    EXPECT_EQ(DynamicVariable<int32_t>::Get("I_RATIO_INT", -1), 2);
    EXPECT_EQ(DynamicVariable<int32_t>::Get("count", 0), 7);
    // Objects and arrays are kept as compact JSON text and are read as strings.
    EXPECT_EQ(DynamicVariable<std::string>::Get("PAYLOAD", ""), R"({"a":[1,2]})");
    EXPECT_EQ(DynamicVariable<std::string>::Get("LIST", ""), R"([1,"x"])");
    EXPECT_EQ(DynamicVariable<std::string>::Get("S_TITLE", ""), "hello");
    EXPECT_EQ(DynamicVariable<int32_t>::Get("X_KEY", 0), 5);  // X is no prefix letter
    // The stored key is still X_KEY, so the part after the underscore finds nothing.
    EXPECT_EQ(DynamicVariable<int32_t>::Get("KEY", 0), 0);
    EXPECT_EQ(DynamicVariable<std::string>::Get("", "none"), "empty key");  // "S_" became ""
    EXPECT_EQ(DynamicVariable<double>::Get("a", 0.0), 1.5);                 // one character: unchanged
    EXPECT_EQ(DynamicVariable<bool>::Get("missing", true), true);
    std::string s;
    EXPECT_TRUE(DynamicVariable<std::string>::TryGet("title", s));
    EXPECT_EQ(s, "hello");
}

TEST_F(DynamicVariableTest, TheDatabaseKeepsKeysAsReceivedAndDynamicVariablesUpperCased) {
    RemoteLayerDriver::CompleteFirstUpdate(json{{"b_Sound_On", true}});
    auto& db = Config::Database();
    ASSERT_EQ(db.Raw.Count(), 1u);
    // Both database collections strip the prefix but keep the letter case, while the dynamic
    // variable store also folds to upper case. Code that walks the entries must expect a different
    // spelling in each.
    EXPECT_EQ(db.Raw.Entries()[0].first, "Sound_On");
    EXPECT_EQ(db.Booleans.Entries()[0].first, "Sound_On");
    EXPECT_EQ(DynamicVariable<bool>::Store().Entries()[0].first, "SOUND_ON");
}

TEST_F(DynamicVariableTest, KeysFoldByTheInvariantCultureBeyondAscii) {
    // The literals are split after \\x9F and \\xB1 because a hex escape takes in every hex digit
    // that follows, so the next letter would become part of the escape.
    RemoteLayerDriver::CompleteFirstUpdate(json{{"v\xC3\xA9lo", 3}, {"stra\xC3\x9F" "e", true}, {"\xC4\xB1" "d", "dotless"}});
    // vélo is stored VÉLO and found in any case, with or without a legacy prefix.
    auto& store = DynamicVariable<int32_t>::Store();
    ASSERT_EQ(store.Count(), 1u);
    EXPECT_EQ(store.Entries()[0].first, "V\xC3\x89LO");
    for (const char* key : {"V\xC3\x89LO", "v\xC3\xA9lo", "V\xC3\xA9lo", "i_v\xC3\x89lo"})
        EXPECT_EQ(DynamicVariable<int32_t>::Get(key, 0), 3) << key;
    // Folding changes case but does not drop accents, so the plain E is a different key.
    EXPECT_EQ(DynamicVariable<int32_t>::Get("VELO", 0), 0);
    std::shared_ptr<DvrCollection<int32_t>::Value> observable;
    // The database holds the key as received, in lower case, so finding it by the upper-case form
    // shows that its lookup ignores case as well.
    ASSERT_TRUE(Config::Database().Ints.TryGet("V\xC3\x89LO", observable));
    EXPECT_EQ(observable->Value(), 3);
    // ß has no single upper-case partner and stays; the dotless ı is not the I of "ID".
    EXPECT_TRUE(DynamicVariable<bool>::Get("STRA\xC3\x9F" "E", false));
    // Expanding ß to SS would make this key match; the folding works one character at a time
    // instead.
    EXPECT_FALSE(DynamicVariable<bool>::Get("STRASSE", false));
    EXPECT_EQ(DynamicVariable<std::string>::Get("\xC4\xB1" "D", ""), "dotless");
    EXPECT_EQ(DynamicVariable<std::string>::Get("ID", ""), "");
}

TEST_F(DynamicVariableTest, AnUnchangedRawValueIsSkippedAndAChangeRaisesTheValueEvent) {
    RemoteLayerDriver::CompleteFirstUpdate(json{{"LIVES", 3}});
    std::shared_ptr<DvrCollection<int32_t>::Value> lives;
    ASSERT_TRUE(DynamicVariable<int32_t>::Store().TryGet("LIVES", lives));
    std::vector<int32_t> seen;
    // The last argument turns off the immediate notification, so the list does not start with the
    // current 3.
    lives->Subscribe([&](int32_t v) { seen.push_back(v); }, false);
    RemoteLayerDriver::PushUpdate(json{{"LIVES", 3}});
    // The observable fetched earlier is updated in place, so its subscriber hears the 4 without
    // looking the key up again.
    RemoteLayerDriver::PushUpdate(json{{"LIVES", 4}});
    EXPECT_EQ(seen, std::vector<int32_t>{4});
    EXPECT_EQ(DynamicVariable<int32_t>::Get("LIVES", 0), 4);
}

TEST_F(DynamicVariableTest, AValueThatChangesTypeLeavesItsOldStore) {
    RemoteLayerDriver::CompleteFirstUpdate(json{{"SPEED", 2}});
    EXPECT_EQ(DynamicVariable<int32_t>::Get("SPEED", 0), 2);
    // The library's own == treats 2 and 2.0 as equal, so an update check built on it would skip
    // this change and leave the value among the integers.
    RemoteLayerDriver::PushUpdate(json::parse(R"({"SPEED": 2.0})"));  // numerically equal, other type
    EXPECT_EQ(DynamicVariable<double>::Get("SPEED", 0.0), 2.0);
    // The old entry must go when the type changes; otherwise an integer read would keep returning
    // the outdated 2.
    EXPECT_EQ(DynamicVariable<int32_t>::Get("SPEED", -1), -1);
    EXPECT_EQ(Config::Database().Ints.Count(), 0u);
    RemoteLayerDriver::PushUpdate(json{{"SPEED", "fast"}});
    EXPECT_EQ(DynamicVariable<double>::Get("SPEED", -1.0), -1.0);
    EXPECT_EQ(DynamicVariable<std::string>::Get("SPEED", ""), "fast");
}

TEST_F(DynamicVariableTest, UnrecognisedTokensAndOutOfRangeIntegersAreWarnedAndNotStored) {
    RemoteLayerDriver::CompleteFirstUpdate(json::parse(R"({"NOTHING": null, "HUGE": 3000000000, "LOW": -2147483648})"));
    // The library keeps object members sorted by key, so HUGE is handled before NOTHING and the
    // Integer warning comes first. 3000000000 exceeds the 32-bit maximum of 2147483647, while
    // -2147483648 is exactly the minimum and is stored.
    EXPECT_EQ(m_Log.Lines(engine::LogType::Warning),
              (std::vector<std::string>{
                  "Cannot recognize standard type Integer : please get in touch with your publishing manager.",
                  "Cannot recognize standard type Null : please get in touch with your publishing manager."}));
    EXPECT_EQ(DynamicVariable<int32_t>::Get("HUGE", 1), 1);
    // An integer that is too large is not moved to the double store either.
    EXPECT_EQ(DynamicVariable<double>::Get("HUGE", 1.0), 1.0);
    EXPECT_EQ(DynamicVariable<int32_t>::Get("LOW", 0), INT32_MIN);
}

TEST_F(DynamicVariableTest, AnIntegerReadAsDoubleIsReportedOncePerKey) {
    RemoteLayerDriver::CompleteFirstUpdate(json{{"DELAY", 2}});
    m_Log.Clear();
    EXPECT_EQ(DynamicVariable<double>::Get("DELAY", 1.5), 1.5);
    // Both spellings reduce to DELAY, so they share one report, which names the reduced key. The
    // read returns 1.5 and not a converted 2.
    EXPECT_EQ(DynamicVariable<double>::Get("F_DELAY", 1.5), 1.5);
    EXPECT_EQ(m_Log.Lines(engine::LogType::Warning),
              std::vector<std::string>{
                  "ZuzoDir value DELAY is an integer, which this read does not accept; the default value is used."});
}

TEST_F(DynamicVariableTest, UpdatesPushedFromAPoolThreadApplyOnTheMainThreadInOrder) {
    std::thread([] {
        RemoteLayerDriver::PushUpdate(json{{"LEVEL", 1}});
        RemoteLayerDriver::CompleteFirstUpdate(json{{"LEVEL", 2}});
    }).join();
    EXPECT_FALSE(Config::Initialized());
    // Nothing is applied on the calling thread. One pump then applies both updates in the order
    // they were pushed, so the final value is 2 and not 1.
    EXPECT_EQ(DynamicVariable<int32_t>::Store().Count(), 0u);
    Pump();
    EXPECT_TRUE(Config::Initialized());
    EXPECT_EQ(DynamicVariable<int32_t>::Get("LEVEL", 0), 2);
}

TEST_F(DynamicVariableTest, UpdateTextThatIsNotAnObjectIsLoggedAndIgnored) {
    EXPECT_FALSE(RemoteLayerDriver::PushUpdateText("[1, 2"));
    // This text parses, but its root is an array without keys, so it is refused with the same
    // message as the broken text above.
    EXPECT_FALSE(RemoteLayerDriver::PushUpdateText("[1, 2]"));
    EXPECT_EQ(m_Log.Count(engine::LogType::Error, "Remote variables update ignored"), 2u);
    EXPECT_TRUE(RemoteLayerDriver::PushUpdateText(R"({"A": true})"));
    EXPECT_EQ(Config::Database().Booleans.Count(), 1u);
}

TEST(DvrKeys, LegacyPrefixes) {
    // A prefix is one of B, I, F or S in either case, directly followed by an underscore. Exactly
    // two characters are removed and the rest keeps its case, so \"S_\" becomes empty. \"BX_A\"
    // stays whole because its underscore comes third.
    struct Case {
        const char* key;
        const char* expected;
    } cases[] = {{"B_SPEED", "SPEED"}, {"b_speed", "speed"}, {"I_X", "X"}, {"f_x", "x"},  {"S_", ""},
                 {"X_KEY", "X_KEY"},   {"B", "B"},           {"BX_A", "BX_A"}, {"_B", "_B"}, {"", ""}};
    for (auto& c : cases) EXPECT_EQ(DvrCollection<int32_t>::GetKeyWithoutLegacyPrefix(c.key), c.expected) << c.key;
}

TEST(JsonTokenEquals, ComparesTypesAndValuesDeeply) {
    JsonTokenEquals eq;
    EXPECT_TRUE(eq(json::parse("2"), json::parse("2")));
    EXPECT_TRUE(eq(json::parse("-1"), json(int64_t{-1})));
    EXPECT_FALSE(eq(json::parse("2"), json::parse("2.0")));
    EXPECT_FALSE(eq(json::parse("\"1\""), json::parse("1")));
    EXPECT_TRUE(eq(json::parse(R"({"a":[1,{"b":true}]})"), json::parse(R"({"a":[1,{"b":true}]})")));
    // The type check applies at every depth: the arrays differ only in 1 against 1.0, which is
    // enough to make the objects unequal.
    EXPECT_FALSE(eq(json::parse(R"({"a":[1]})"), json::parse(R"({"a":[1.0]})")));
    EXPECT_FALSE(eq(json::parse(R"({"a":1})"), json::parse(R"({"a":1,"b":2})")));
}
