/*
 * Checks the save store, which keeps named files of typed key-value pairs in a cache and writes
 * them to disk on request. Save and Load work on the cache; LoadIntoCache and StoreCachedFile move
 * whole files between it and the disk. The tests often open a second store on the same folder, so
 * that what they read must have come from the disk. The rest covers damage: interrupted writes,
 * temporary files of dead processes and corrupt content, none of which may cost the player a good
 * save.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/io/Files.h"
#include "platform/save/SaveFileStore.h"
#include "support/platform/TempDir.h"

namespace {

using outpost::test::TempDir;
using platform::CorruptSaveFileError;
using platform::DateTime;
using platform::DateTimeKind;
using platform::Files;
using platform::SaveFileStore;
using platform::SaveValue;
using platform::SaveValueType;

// Paths are relative to the store's folder. The Save subfolder does not exist at first and is
// created by the first write.
const std::string c_player = "Save/Player.es3";
const std::string c_level = "Save/Level.es3";

// Switches off only the flush to the physical disk. These tests read back on the same running
// system, so they do not depend on it.
SaveFileStore::Options NoFsync() {
    SaveFileStore::Options options;
    options.flushToDisk = false;
    return options;
}

TEST(SaveFileStoreTest, ValuesKeepTheirTypeThroughTheDisk) {
    TempDir dir;
    // Values that a text format loses easily. Level-like integers sit beside whole floats,
    // 16777217.0f is rounded to 16777216 by the float type itself, and the Utc tick count is too
    // large for a double to hold exactly. The strings add quotes, control characters and bytes
    // that are not valid UTF-8.
    const std::vector<std::pair<std::string, SaveValue>> values = {
        {"Level", SaveValue(int32_t{3})},
        {"Version", SaveValue(1.0f)},
        {"One", SaveValue(int32_t{1})},
        {"Sound", SaveValue(true)},
        {"Tiny", SaveValue(0.1f)},
        {"Odd", SaveValue(16777217.0f)},
        {"Neg0", SaveValue(-0.0f)},
        {"Max", SaveValue(std::numeric_limits<float>::max())},
        {"Denormal", SaveValue(std::numeric_limits<float>::denorm_min())},
        {"NaN", SaveValue(std::nanf(""))},
        {"Inf", SaveValue(-HUGE_VALF)},
        {"IntMin", SaveValue(INT32_MIN)},
        {"IntMax", SaveValue(INT32_MAX)},
        {"Name", SaveValue("Plan\u00e8te \"7\"\n\ttab\\ \x01")},
        {"Bytes", SaveValue(std::string("\xff\xfe not utf-8"))},
        {"Empty", SaveValue("")},
        {"LastDateTime", SaveValue(DateTime(2024, 12, 31, 15, 4, 5, 6, DateTimeKind::Local))},
        {"Utc", SaveValue(DateTime(638501472000000001, DateTimeKind::Utc))},
        {"Earliest", SaveValue(DateTime::MinValue())},
        {"Cl\u00e9 \"odd\"", SaveValue(int32_t{-5})},
    };
    {
        // The block ends this store before the next one opens, so nothing can pass between them in
        // memory.
        SaveFileStore store(dir.Path(), NoFsync());
        for (const auto& [key, value] : values) store.Save(key, value, c_player);
        ASSERT_TRUE(store.StoreCachedFile(c_player));
    }
    SaveFileStore reloaded(dir.Path(), NoFsync());
    reloaded.LoadIntoCache(c_player);
    // Catches keys that were dropped or merged, which the loop over the known values could miss in
    // part.
    EXPECT_EQ(reloaded.Keys(c_player).size(), values.size());
    for (const auto& [key, value] : values) {
        SaveValue back = reloaded.Load(key, c_player);
        EXPECT_EQ(back.Type(), value.Type()) << key;
        // The table contains NaN, so equality of SaveValue has to treat two NaNs as equal, unlike
        // plain float comparison.
        EXPECT_TRUE(back == value) << key << ": " << back.ToText() << " vs " << value.ToText();
    }
    // One and Version both hold the number 1. They must stay an int and a float, although their
    // text could look the same.
    EXPECT_FALSE(reloaded.Load("One", c_player).Is<float>());
    EXPECT_FALSE(reloaded.Load("Version", c_player).Is<int32_t>());
    EXPECT_EQ(reloaded.Load("Utc", c_player).Get<DateTime>().Kind(), DateTimeKind::Utc);
}

TEST(SaveFileStoreTest, CacheHoldsOnlyLoadedOrWrittenFilesAndWritesOnlyThose) {
    TempDir dir;
    SaveFileStore store(dir.Path(), NoFsync());
    EXPECT_FALSE(store.FileInCache(c_level));
    store.LoadIntoCache(c_level);  // nothing on disk
    EXPECT_FALSE(store.FileInCache(c_level));
    // With nothing cached the call reports false and leaves no trace, not even the folder.
    EXPECT_FALSE(store.StoreCachedFile(c_level));
    EXPECT_FALSE(store.FileExistsOnDisk(c_level));
    EXPECT_FALSE(Files::DirectoryExists(dir / "Save"));

    store.Save("FoodDepot", int32_t{4}, c_level);
    EXPECT_TRUE(store.FileInCache(c_level));
    EXPECT_FALSE(store.FileExistsOnDisk(c_level));  // only the cache so far
    EXPECT_TRUE(store.StoreCachedFile(c_level));
    EXPECT_TRUE(store.FileExistsOnDisk(c_level));

    store.Save("FoodDepot", int32_t{9}, c_level);
    store.LoadIntoCache(c_level);  // the disk copy replaces the cache
    // The 9 existed only in the cache, so reloading discards it and brings back the stored 4.
    EXPECT_EQ(store.Load("FoodDepot", c_level).Get<int32_t>(), 4);

    store.DeleteFromCache(c_level);
    EXPECT_FALSE(store.FileInCache(c_level));
    EXPECT_FALSE(store.KeyExists("FoodDepot", c_level));
    // Dropping the file from the cache did not touch the disk, so there is still something to
    // delete. The second attempt finds nothing and returns false.
    EXPECT_TRUE(store.DeleteFromDisk(c_level));
    EXPECT_FALSE(store.DeleteFromDisk(c_level));
    store.LoadIntoCache(c_level);
    EXPECT_FALSE(store.FileInCache(c_level));
}

TEST(SaveFileStoreTest, KeysLoadAndDelete) {
    TempDir dir;
    SaveFileStore store(dir.Path(), NoFsync());
    // Load throws for an absent key, while TryLoad below returns an empty result.
    EXPECT_THROW(store.Load("Level", c_player), platform::SaveKeyNotFoundError);
    store.Save("Level", int32_t{2}, c_player);
    // Doubled slashes and "." segments are normalized before the lookup, so this overwrites the 2
    // with 3 instead of opening a second cache entry.
    store.Save("Level", int32_t{3}, "Save//./Player.es3");  // the same file
    EXPECT_EQ(store.Load("Level", c_player).Get<int32_t>(), 3);
    EXPECT_FALSE(store.TryLoad("level", c_player).has_value());  // keys are case-sensitive
    EXPECT_TRUE(store.DeleteKey("Level", c_player));
    EXPECT_FALSE(store.DeleteKey("Level", c_player));
    EXPECT_TRUE(store.FileInCache(c_player));  // an emptied file stays cached
    // A path must name something inside the store's folder. Refused are an empty path, an absolute
    // one, any that climbs out even after first going down, and the folder itself.
    for (const char* bad : {"", "/etc/passwd", "../outside.es3", "Save/../../x", "."}) {
        EXPECT_THROW(store.Save("k", true, bad), std::invalid_argument) << bad;
    }
}

TEST(SaveFileStoreTest, AKillBetweenWriteAndRenameLeavesTheOldFile) {
    TempDir dir;
    {
        SaveFileStore store(dir.Path(), NoFsync());
        store.Save("Level", int32_t{5}, c_player);
        store.StoreCachedFile(c_player);
    }
    SaveFileStore::Options dying = NoFsync();
    // Throwing before the commit leaves the new content in its temporary file, so the real file
    // still holds level 5.
    dying.beforeCommit = [](const std::string&) { throw std::runtime_error("process killed"); };
    {
        SaveFileStore store(dir.Path(), dying);
        store.LoadIntoCache(c_player);
        store.Save("Level", int32_t{6}, c_player);
        EXPECT_THROW(store.StoreCachedFile(c_player), std::runtime_error);
    }
    // A third store with an empty cache shows what is really on disk: 5, not the 6 that was being
    // written.
    SaveFileStore after(dir.Path(), NoFsync());
    after.LoadIntoCache(c_player);
    EXPECT_EQ(after.Load("Level", c_player).Get<int32_t>(), 5);
}

// The pid of a process that has ended (and been reaped).
int64_t GoneProcess() {
    // The child is waited for because an ended process keeps its pid until it is reaped and would
    // still look alive.
    pid_t child = ::fork();
    // _exit skips the exit handlers and output buffers that the child inherited from the test
    // process.
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

TEST(SaveFileStoreTest, OpeningTheFolderClearsADeadWritersTemporaryFilesOnly) {
    TempDir dir;
    {
        SaveFileStore store(dir.Path(), NoFsync());
        store.Save("Level", int32_t{5}, c_player);
        store.StoreCachedFile(c_player);
    }
    const std::string gone = std::to_string(GoneProcess());
    const std::string self = std::to_string(::getpid());
    // A temporary name is the target's name followed by ".tmp-", the writer's pid, a dash and a
    // number. The third entry lies one folder deeper, so the search has to go through subfolders.
    const std::vector<std::string> leftovers = {"Save/Player.es3.tmp-" + gone + "-11", "Save/Level.es3.tmp-" + gone + "-2",
                                                "Save/Deep/Other.es3.tmp-" + gone + "-1"};
    // Ours may be a write in flight; pid 1 is alive; the rest only look alike.
    const std::vector<std::string> kept = {"Save/Player.es3",           "Save/Player.es3.tmp-" + self + "-3",
                                           "Save/Player.es3.tmp-1-4",   "Save/Player.es3.tmp-" + gone,
                                           "Save/Notes.tmp-old-copy",   "Save/.tmp-" + gone + "-1",
                                           "Save/Player.es3.tmp-" + gone + "-x"};
    for (const auto& path : leftovers) Files::WriteText(Files::Combine(dir.Path(), path), "{\"format\":\"outpost-save\"");
    // Starts at 1 because entry 0 is the real save written above; overwriting it with "keep" would
    // make it corrupt.
    for (size_t i = 1; i < kept.size(); ++i) Files::WriteText(Files::Combine(dir.Path(), kept[i]), "keep");

    // The clean-up happens in the constructor, so the leftovers have to be in place before this
    // line.
    SaveFileStore store(dir.Path(), NoFsync());
    EXPECT_EQ(store.ClearedLeftovers().size(), leftovers.size());
    for (const auto& path : leftovers) EXPECT_FALSE(Files::Exists(Files::Combine(dir.Path(), path))) << path;
    for (const auto& path : kept) EXPECT_TRUE(Files::Exists(Files::Combine(dir.Path(), path))) << path;
    store.LoadIntoCache(c_player);
    EXPECT_EQ(store.Load("Level", c_player).Get<int32_t>(), 5);
}

TEST(SaveFileStoreTest, AFolderThatDoesNotExistYetOpensEmpty) {
    TempDir dir;
    // A missing root folder is not an error on opening; it is created when a file is first stored.
    SaveFileStore store(Files::Combine(dir.Path(), "not/yet"), NoFsync());
    EXPECT_TRUE(store.ClearedLeftovers().empty());
    store.Save("Level", int32_t{1}, c_player);
    EXPECT_TRUE(store.StoreCachedFile(c_player));
}

TEST(SaveFileStoreTest, ACorruptFileIsReportedAndKeptAside) {
    // Encoding a file that was never cached must still give some text, which the last line of this
    // test checks.
    const std::string good = SaveFileStore("/unused").Encode(c_player);
    struct Case {
        const char* name;
        std::string content;
    };
    // Each entry breaks one rule of the format. The wrapping numbers need a range check before
    // narrowing: cut to 32 bits, 4294967296 would turn into 0 and 18446744073709551615 into -1,
    // and both would pass as valid.
    const std::vector<Case> cases = {
        {"truncated", "{\"format\":\"outpost-save\",\"version\":1,\"values\":{\n\"Level\":{\"t\":\"int\",\"v\":3"},
        {"empty", ""},
        {"not json", "\x89PNG garbage"},
        {"not a save", "{\"values\":{}}"},
        {"newer version", "{\"format\":\"outpost-save\",\"version\":2,\"values\":{}}"},
        {"no values", "{\"format\":\"outpost-save\",\"version\":1}"},
        {"untyped", "{\"format\":\"outpost-save\",\"version\":1,\"values\":{\"a\":{\"v\":1}}}"},
        {"type mismatch", "{\"format\":\"outpost-save\",\"version\":1,\"values\":{\"a\":{\"t\":\"int\",\"v\":1.5}}}"},
        {"int range", "{\"format\":\"outpost-save\",\"version\":1,\"values\":{\"a\":{\"t\":\"int\",\"v\":4294967296}}}"},
        {"int wraps", "{\"format\":\"outpost-save\",\"version\":1,\"values\":{\"a\":{\"t\":\"int\",\"v\":18446744073709551615}}}"},
        {"date kind wraps", "{\"format\":\"outpost-save\",\"version\":1,\"values\":{\"a\":{\"t\":\"date\",\"v\":1,\"k\":4294967296}}}"},
        {"unknown type", "{\"format\":\"outpost-save\",\"version\":1,\"values\":{\"a\":{\"t\":\"long\",\"v\":1}}}"},
        {"bad date", "{\"format\":\"outpost-save\",\"version\":1,\"values\":{\"a\":{\"t\":\"date\",\"v\":-1}}}"},
    };
    for (const auto& c : cases) {
        // A new folder per case keeps the count of set-aside files at one.
        TempDir dir;
        SaveFileStore store(dir.Path(), NoFsync());
        std::string full = store.FullPath(c_player);
        Files::WriteText(full, c.content);
        try {
            store.LoadIntoCache(c_player);
            ADD_FAILURE() << c.name << ": no error";
            // Records the failure and goes on, so one bad case does not hide the results of the
            // others.
            continue;
        } catch (const CorruptSaveFileError& e) {
            // The error names the file by its relative path, as the caller gave it, whereas the
            // path of the set-aside copy can be opened directly.
            EXPECT_EQ(e.Path(), c_player) << c.name;
            EXPECT_EQ(Files::ReadText(e.QuarantinedPath()), c.content) << c.name;
            EXPECT_NE(std::string(e.what()).find(e.QuarantinedPath()), std::string::npos);
        }
        // The damaged file was moved, not copied, so the original name is free for the next save.
        EXPECT_FALSE(store.FileExistsOnDisk(c_player)) << c.name;
        EXPECT_FALSE(store.FileInCache(c_player)) << c.name;
        // Saving again starts a fresh file; the bad one stays where it was put.
        store.Save("Level", int32_t{1}, c_player);
        store.StoreCachedFile(c_player);
        EXPECT_EQ(Files::List(dir / "Save", "Player.es3.corrupt-*").size(), 1u) << c.name;
    }
    EXPECT_FALSE(good.empty());
}

TEST(SaveFileStoreTest, AFailedReloadKeepsWhatWasCached) {
    TempDir dir;
    SaveFileStore store(dir.Path(), NoFsync());
    // This value exists only in the cache, so the failed reload would lose it if the cache were
    // cleared before the file had been read successfully.
    store.Save("Level", int32_t{7}, c_player);
    Files::WriteText(store.FullPath(c_player), "{broken");
    EXPECT_THROW(store.LoadIntoCache(c_player), CorruptSaveFileError);
    EXPECT_EQ(store.Load("Level", c_player).Get<int32_t>(), 7);
    // A second corrupt file the same second gets its own name.
    Files::WriteText(store.FullPath(c_player), "{broken again");
    EXPECT_THROW(store.LoadIntoCache(c_player), CorruptSaveFileError);
    // Both damaged files are still there; the second did not overwrite the first.
    EXPECT_EQ(Files::List(dir / "Save", "Player.es3.corrupt-*").size(), 2u);
}

TEST(SaveFileStoreTest, TextOfValuesForLogs) {
    const auto& inv = platform::CultureInfo::InvariantCulture();
    EXPECT_EQ(SaveValue(true).ToText(inv), "True");
    // The decimal sign follows the culture that is passed in, so French text has a comma.
    EXPECT_EQ(SaveValue(1.5f).ToText(platform::CultureInfo::GetCultureInfo("fr-FR")), "1,5");
    // The invariant culture puts the month first: 2 January becomes 01/02/2024.
    EXPECT_EQ(SaveValue(DateTime(2024, 1, 2, 3, 4, 5)).ToText(inv), "01/02/2024 03:04:05");
    // The type's name is the same word that marks dates in the save format above.
    EXPECT_EQ(platform::ToString(SaveValueType::Date), std::string("date"));
}

}  // namespace
