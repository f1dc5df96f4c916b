/*
 * Checks JsonHelper on array text in memory and on files in a temporary directory. Writing puts an
 * array under an "array" key, and the wrapper and file readers take that form back, while
 * FromJsonArray takes a bare array. Bad text and unwritable paths end in a logged error and a
 * default or empty result, not in an exception, so the failure tests open a LogCapture before the
 * call they watch.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/Debug.h"
#include "engine/FieldVisitor.h"
#include "framework/CustomPackages/JsonHelper.h"

using CustomPackages::JsonHelper;

namespace {

struct Item {
    std::string id;
    int32_t count = 0;

    void Fields(engine::FieldVisitor& v) {
        v.Field("id", id);
        v.Field("count", count);
    }
    // Compares all members, so one EXPECT_EQ covers a whole item or a list of them.
    bool operator==(const Item&) const = default;
};

class JsonHelperFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The variable lets a run choose its own root; without it the system's temporary directory
        // is used.
        const char* root = std::getenv("OUTPOST_TEST_TMP");
        // The test's name is part of the directory, so tests of this fixture do not meet in the
        // same files.
        m_dir = std::filesystem::path(root ? root : std::filesystem::temp_directory_path().string()) /
                ("json_helper_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what a run that stopped before TearDown may have left, so that "missing.json"
        // really is missing.
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    std::string PathOf(const char* name) const { return (m_dir / name).string(); }
    static std::string ReadAll(const std::string& path) {
        // Stream buffer iterators keep spaces and line breaks, which the exact comparisons of the
        // saved text need.
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::filesystem::path m_dir;
};

}  // namespace

TEST(JsonHelper, ReadsBareAndWrappedArrays) {
    EXPECT_EQ(JsonHelper::FromJsonArray<int32_t>("[1,2]"), (std::vector<int32_t>{1, 2}));
    // The second object has no count and keeps the member's default of 0.
    EXPECT_EQ(JsonHelper::FromJsonArray<Item>(R"([{"id":"a","count":2},{"id":"b"}])"),
              (std::vector<Item>{{"a", 2}, {"b", 0}}));
    EXPECT_EQ(JsonHelper::FromJsonArrayWithWrapper<std::string>(R"({"array":["x","y"]})"),
              (std::vector<std::string>{"x", "y"}));
}

TEST(JsonHelper, WritesArraysPrettyPrintedInTheirEnvelope) {
    EXPECT_EQ(JsonHelper::ToJsonArray(std::vector<int32_t>{1, 2}), "{\n    \"array\": [\n        1,\n        2\n    ]\n}");
    auto text = JsonHelper::ToJsonArray(std::vector<Item>{{"a", 1}});
    EXPECT_EQ(JsonHelper::FromJsonArrayWithWrapper<Item>(text), (std::vector<Item>{{"a", 1}}));
}

TEST(JsonHelper, MalformedArrayTextIsLoggedAndYieldsAnEmptyList) {
    engine::LogCapture capture;
    EXPECT_TRUE(JsonHelper::FromJsonArray<int32_t>("[1,").empty());
    EXPECT_EQ(capture.Count(engine::LogType::Error, "[JsonHelper] Malformed JSON"), 1u);
}

TEST_F(JsonHelperFiles, MissingFilesYieldDefaults) {
    engine::LogCapture capture;
    EXPECT_EQ(JsonHelper::Load<Item>(PathOf("missing.json")), Item{});
    EXPECT_TRUE(JsonHelper::LoadArray<Item>(PathOf("missing.json")).empty());
    // A file that is not there is an ordinary case: no entry of any level is logged, unlike for a
    // corrupt one.
    EXPECT_TRUE(capture.Entries().empty());
}

TEST_F(JsonHelperFiles, SaveOverwritesOrAppendsAndLoadReadsBack) {
    auto path = PathOf("item.json");
    // The last argument chooses between replacing (false) and appending (true). Two saves with
    // false leave only the second item.
    JsonHelper::Save(path, Item{"first", 1}, false);
    JsonHelper::Save(path, Item{"second", 2}, false);
    EXPECT_EQ(JsonHelper::Load<Item>(path), (Item{"second", 2}));
    EXPECT_EQ(ReadAll(path), "{\n    \"id\": \"second\",\n    \"count\": 2\n}");

    auto arrayPath = PathOf("items.json");
    JsonHelper::SaveArray(arrayPath, std::vector<Item>{{"a", 1}, {"b", 2}}, false);
    EXPECT_EQ(JsonHelper::LoadArray<Item>(arrayPath), (std::vector<Item>{{"a", 1}, {"b", 2}}));

    // Appending puts the new object directly behind the old one, without a separator, so the file
    // then holds two top-level values.
    JsonHelper::Save(path, Item{"third", 3}, true);
    auto both = ReadAll(path);
    EXPECT_EQ(both, "{\n    \"id\": \"second\",\n    \"count\": 2\n}{\n    \"id\": \"third\",\n    \"count\": 3\n}");
}

TEST_F(JsonHelperFiles, CorruptFilesAreLoggedAndYieldDefaults) {
    auto path = PathOf("broken.json");
    // The temporary stream is closed at the end of this statement, so the cut text is on disk
    // before the first Load.
    std::ofstream(path) << R"({"id": "cut)";
    engine::LogCapture capture;
    EXPECT_EQ(JsonHelper::Load<Item>(path), Item{});
    EXPECT_TRUE(JsonHelper::LoadArray<Item>(path).empty());
    auto errors = capture.Lines(engine::LogType::Error);
    // One error from each of the two loads. The message names the path, so the broken file can be
    // found from the log.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find(path), std::string::npos);
}

TEST_F(JsonHelperFiles, UnwritablePathIsLogged) {
    engine::LogCapture capture;
    // Save does not create parent directories; the failed open is only logged.
    JsonHelper::Save(PathOf("no/such/dir/item.json"), Item{}, false);
    EXPECT_EQ(capture.Count(engine::LogType::Error, "[JsonHelper] Can't write the file"), 1u);
}
