/*
 * Checks the JSON work behind config patching: comparing values, merging content into a target as
 * a whole or at a path, finding a value by path, and parsing paths from text. Merge alters its
 * target in place and returns whether target and content differed, by the same strict view of
 * kinds that DeepEquals takes. The larger tests loop over a table of rows and print the row's name
 * or path on failure. Merge results are compared as dumped text, so member order counts there,
 * while DeepEquals ignores it for objects.
 */
#include <gtest/gtest.h>

#include "sdk/config/ConfigExceptions.h"
#include "sdk/config/Json.h"
#include "sdk/config/Patching/JsonBuilder.h"
#include "sdk/config/Patching/JsonMerger.h"
#include "sdk/config/Patching/PropertyPath.h"

using namespace Nuvio::Sdk::Configuration;

namespace {

Json J(const char* text) { return Json::parse(text); }

struct EqualityCase {
    const char* name;
    Json a;
    Json b;
    bool equal;
};

TEST(JsonDeepEquals, ComparesByKind) {
    // Kind comes before value: 1 and 1.0 differ, as do 0 and false. The row with -1 and
    // 18446744073709551615 matters because both have the same 64 bits, so comparing raw bits would
    // call them equal.
    const std::vector<EqualityCase> cases = {
        {"integer and real differ", J("1"), J("1.0"), false},
        {"parsed and built integers agree", J("1"), Json(int64_t{1}), true},
        {"negative and unsigned", Json(int64_t{-1}), Json(uint64_t{18446744073709551615ull}), false},
        {"large unsigned", J("18446744073709551615"), J("18446744073709551615"), true},
        {"reals", J("0.5"), J("0.5"), true},
        {"bool is no number", J("true"), J("1"), false},
        {"zero is not false", J("0"), J("false"), false},
        {"null equals null", J("null"), J("null"), true},
        {"null is no empty object", J("null"), J("{}"), false},
        {"text is ordinal", J("\"a\""), J("\"A\""), false},
        {"object member order ignored", J(R"({"a":1,"b":[1,2]})"), J(R"({"b":[1,2],"a":1})"), true},
        {"object with an extra member", J(R"({"a":1})"), J(R"({"a":1,"b":2})"), false},
        {"object member values by kind", J(R"({"a":1})"), J(R"({"a":1.0})"), false},
        {"array order matters", J("[1,2]"), J("[2,1]"), false},
        {"array lengths", J("[1]"), J("[1,1]"), false},
        {"nested", J(R"({"o":{"x":[{"y":null}]}})"), J(R"({"o":{"x":[{"y":null}]}})"), true},
        {"empty array and object", J("[]"), J("{}"), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DeepEquals(c.a, c.b), c.equal) << c.name;
        // The swapped call catches a comparison that walks the members of one side and misses an
        // extra member on the other.
        EXPECT_EQ(DeepEquals(c.b, c.a), c.equal) << c.name << " (swapped)";
    }
}

TEST(JsonDeepEquals, NoneDiffersFromJsonNull) {
    // A default-constructed Json holds JSON null, which is a value. A null pointer means that
    // there is no value at all, and the two must not compare equal.
    const Json null;
    EXPECT_TRUE(DeepEquals(nullptr, nullptr));
    EXPECT_FALSE(DeepEquals(nullptr, &null));
    EXPECT_FALSE(DeepEquals(&null, nullptr));
}

TEST(JsonDump, InvalidUtf8IsReplacedNotThrown) {
    Json value = Json::object();
    // The bytes FF and FE never occur in valid UTF-8. Each is replaced by U+FFFD, which is EF BF
    // BD in UTF-8, hence two replacements in the expected text.
    value["t"] = std::string("ok\xff\xfe");
    std::string text;
    ASSERT_NO_THROW(text = DumpJson(value));
    EXPECT_EQ(text, "{\"t\":\"ok\xEF\xBF\xBD\xEF\xBF\xBD\"}");
}

struct MergeCase {
    const char* name;
    const char* target;
    const char* content;
    const char* expected;  // exact text: member order counts
    // Tells whether target and content differed before the merge, not whether the target's text
    // changed.
    bool changed;
};

TEST(JsonMerger, MergesObjectsByTheRules) {
    // With target {"a":1,"b":2} and content {"a":1} the target stays as it was, yet the result is
    // true because the two differ as wholes; empty content behaves the same way. Members already
    // present keep their position, and new ones follow in the order of the content.
    const std::vector<MergeCase> cases = {
        {"null overwrites, never removes", R"({"x":3})", R"({"x":null})", R"({"x":null})", true},
        {"array replaces array", R"({"list":[1,2,3]})", R"({"list":[4]})", R"({"list":[4]})", true},
        {"object merges into object", R"({"o":{"a":1}})", R"({"o":{"b":2}})", R"({"o":{"a":1,"b":2}})", true},
        {"scalar replaces object", R"({"o":{"a":1}})", R"({"o":5})", R"({"o":5})", true},
        {"object replaces scalar", R"({"o":5})", R"({"o":{"a":1}})", R"({"o":{"a":1}})", true},
        {"array replaces object", R"({"o":{"a":1}})", R"({"o":[1]})", R"({"o":[1]})", true},
        {"different kinds replace", R"({"v":"1"})", R"({"v":1})", R"({"v":1})", true},
        {"deep nesting keeps siblings", R"({"a":{"b":{"c":1,"d":2},"e":3}})", R"({"a":{"b":{"c":9}}})",
         R"({"a":{"b":{"c":9,"d":2},"e":3}})", true},
        {"new members are appended in content order", R"({"m":1,"a":2})", R"({"z":3,"a":4,"b":5})",
         R"({"m":1,"a":4,"z":3,"b":5})", true},
        {"names are case-sensitive", R"({"Enabled":true})", R"({"enabled":false})",
         R"({"Enabled":true,"enabled":false})", true},
        {"equal content is no change", R"({"a":1,"b":[1]})", R"({"b":[1],"a":1})", R"({"a":1,"b":[1]})", false},
        {"integer over equal real is a change", R"({"a":1.0})", R"({"a":1})", R"({"a":1})", true},
        {"differs as a whole though merging adds nothing", R"({"a":1,"b":2})", R"({"a":1})",
         R"({"a":1,"b":2})", true},
        {"empty content", R"({"a":1})", R"({})", R"({"a":1})", true},
    };
    // The default settings replace arrays, let null overwrite and match names by exact case; the
    // next test turns all three around.
    JsonMergeSettings settings;
    for (const auto& c : cases) {
        Json target = J(c.target);
        bool changed = JsonMerger::Merge(target, J(c.content), settings);
        EXPECT_EQ(DumpJson(target), c.expected) << c.name;
        EXPECT_EQ(changed, c.changed) << c.name;
    }
}

TEST(JsonMerger, OtherSettings) {
    JsonMergeSettings settings;
    settings.ArrayHandling = MergeArrayHandling::Concat;
    settings.NullValueHandling = MergeNullValueHandling::Ignore;
    settings.NameComparison = PropertyNameComparison::OrdinalIgnoreCase;
    Json target = J(R"({"List":[1],"x":3,"Name":"a"})");
    JsonMerger::Merge(target, J(R"({"list":[2],"x":null,"name":"b","y":null})"), settings);
    // The arrays join to [1,2], and null leaves x at 3. "name" finds "Name" and sets its value,
    // but the target's spelling stays. Ignoring null protects existing members only: y is missing
    // in the target, so it is added as null.
    EXPECT_EQ(DumpJson(target), R"({"List":[1,2],"x":3,"Name":"b","y":null})");
}

TEST(JsonMerger, NonObjectsRefused) {
    JsonMergeSettings settings;
    // Without a path both sides must be objects. The first call breaks this with the target, the
    // second with the content.
    Json scalar = 5;
    EXPECT_THROW(JsonMerger::Merge(scalar, J("{}"), settings), ArgumentException);
    Json target = J("{}");
    EXPECT_THROW(JsonMerger::Merge(target, J("[1]"), settings), ArgumentException);
}

struct PathMergeCase {
    const char* name;
    const char* target;
    const char* path;
    // May be any JSON value, since the path supplies the objects around it.
    const char* value;
    const char* expected;
    bool changed;
};

TEST(JsonMerger, MergesAtAPath) {
    // The change flag looks at the value at the path alone, so the sibling c does not turn an
    // equal b into a change. A missing member differs from one that holds null. In the last row
    // the dot is inside a quoted key, so it names one member "k.1" and does not start a nested
    // object.
    const std::vector<PathMergeCase> cases = {
        {"creates the missing objects", R"({})", "a.b", "7", R"({"a":{"b":7}})", true},
        {"keeps siblings", R"({"a":{"c":1}})", "a.b", "7", R"({"a":{"c":1,"b":7}})", true},
        {"same value is no change", R"({"a":{"b":7,"c":1}})", "a.b", "7", R"({"a":{"b":7,"c":1}})", false},
        {"null at a missing member is a change", R"({})", "x", "null", R"({"x":null})", true},
        {"null at a null member is no change", R"({"x":null})", "x", "null", R"({"x":null})", false},
        {"object value merges", R"({"o":{"a":1}})", "o", R"({"b":2})", R"({"o":{"a":1,"b":2}})", true},
        {"replaces a scalar on the way", R"({"a":5})", "a.b", "1", R"({"a":{"b":1}})", true},
        {"text key acts like a name", R"({})", R"(a["k.1"])", "1", R"({"a":{"k.1":1}})", true},
    };
    JsonMergeSettings settings;
    for (const auto& c : cases) {
        Json target = J(c.target);
        bool changed = JsonMerger::Merge(target, J(c.value), PropertyPath::Parse(c.path), settings);
        EXPECT_EQ(DumpJson(target), c.expected) << c.name;
        EXPECT_EQ(changed, c.changed) << c.name;
    }
}

TEST(JsonBuilder, RefusesIndexesAndNonTextKeys) {
    try {
        // Building from a path creates nested objects, so a part must be a text name. An array
        // index and a bool key are refused with different messages.
        JsonBuilder::CreateWithProperty(PropertyPath::Parse("a[0]"), 1);
        FAIL();
    } catch (const ArgumentException& e) {
        EXPECT_STREQ(e.what(), "Path contains index which is not supported.");
    }
    try {
        JsonBuilder::CreateWithProperty(PropertyPath::Parse("a[true]"), 1);
        FAIL();
    } catch (const ArgumentException& e) {
        EXPECT_STREQ(e.what(), "Path contains non-string key which is not supported.");
    }
    // An empty path has nothing to wrap, so the value itself is the result.
    EXPECT_EQ(DumpJson(JsonBuilder::CreateWithProperty(PropertyPath(), 5)), "5");
}

TEST(JsonMerger, SelectToken) {
    const Json doc = J(R"({"a":{"b":[10,{"c":"x"}]},"n":null})");
    struct Case {
        const char* path;
        const char* expected;  // nullptr: none
    };
    // A member that holds null is found and dumps as "null", whereas a failed lookup gives
    // nullptr. A wrong case, an index past the end, an index on an object, a name on an array and
    // a step into null all fail in this quiet way, without throwing.
    const std::vector<Case> cases = {
        {"", R"({"a":{"b":[10,{"c":"x"}]},"n":null})"},
        {"a.b[0]", "10"},
        {"a.b[1].c", R"("x")"},
        {"a.b[2]", nullptr},
        {"a.B", nullptr},
        {"n", "null"},
        {"n.x", nullptr},
        {"a[0]", nullptr},
        {"a.b.c", nullptr},
    };
    for (const auto& c : cases) {
        const Json* found = JsonMerger::SelectToken(PropertyPath::Parse(c.path), &doc);
        if (!c.expected) {
            EXPECT_EQ(found, nullptr) << c.path;
        } else {
            // Stops the test here on a missing value, as the next line dereferences the pointer.
            ASSERT_NE(found, nullptr) << c.path;
            EXPECT_EQ(DumpJson(*found), c.expected) << c.path;
        }
    }
    EXPECT_EQ(JsonMerger::SelectToken(PropertyPath(), nullptr), nullptr);
}

TEST(PropertyPath, ParsesAndPrints) {
    struct Case {
        const char* text;
        size_t parts;
        const char* printed;
    };
    // A bracketed key or index is a part of its own, so m['k'].x has three. Printing always puts
    // text keys in double quotes, whichever quotes were read, and escapes a quote inside the key.
    const std::vector<Case> cases = {
        {"", 0, ""},
        {"a", 1, "a"},
        {"a.b.c", 3, "a.b.c"},
        {"list[3]", 2, "list[3]"},
        {"m['k'].x", 3, R"(m["k"].x)"},
        {R"(m["a\"b"])", 2, R"(m["a\"b"])"},
        {"m[true]", 2, "m[true]"},
        {"[0].a", 2, "[0].a"},
    };
    for (const auto& c : cases) {
        PropertyPath path = PropertyPath::Parse(c.text);
        EXPECT_EQ(path.Parts().size(), c.parts) << c.text;
        EXPECT_EQ(path.ToString(), c.printed) << c.text;
        // Printed text may differ from the input, but it must parse back to an equal path.
        EXPECT_EQ(PropertyPath::Parse(path.ToString()), path) << c.text;
    }
    // These cover empty names between or beside dots, brackets or quotes left open, a key with a
    // space but no quotes, a name straight after a bracket without a dot, and nested brackets.
    for (const char* bad : {"a..b", ".a", "a.", "a[", "a[0", "a['x", "a[x y]", "a[0]b", "a[[1]]"}) {
        EXPECT_THROW(PropertyPath::Parse(bad), ArgumentException) << bad;
    }
}

}  // namespace
