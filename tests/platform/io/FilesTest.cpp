/*
 * Checks file reading, writing, moving, listing and path handling against a real temporary
 * directory, one per test. Failures are expected as FileError with a kind that callers can branch
 * on, while a missing file is an ordinary answer for Exists, Delete and TryReadText. The central
 * promise is that a replaced file is either the whole old one or the whole new one, which the move
 * and interrupted-write tests pin down.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/io/FileWriter.h"
#include "platform/io/Files.h"
#include "support/platform/TempDir.h"

namespace {

using platform::FileError;
using platform::FileErrorKind;
using platform::Files;
using outpost::test::TempDir;

// Runs the action and reduces its FileError to the kind. Other exception types pass through to the
// test, and an action that does not throw is recorded as a failure before Other is returned.
FileErrorKind KindOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const FileError& e) {
        return e.Kind();
    }
    ADD_FAILURE() << "no FileError";
    return FileErrorKind::Other;
}

TEST(FilesTest, TextAndBytesRoundTripAndParentsAreCreated) {
    TempDir dir;
    std::string path = dir / "a/b/c.txt";
    // The folders a and b do not exist yet and are created by the write. The mixed line ends must
    // come back unchanged from ReadText.
    Files::WriteText(path, "héllo\r\nworld\n");
    EXPECT_TRUE(Files::Exists(path));
    EXPECT_TRUE(Files::DirectoryExists(dir / "a/b"));
    EXPECT_EQ(Files::ReadText(path), "héllo\r\nworld\n");
    // Splitting into lines drops both \r\n and \n, and the final line end does not produce an
    // extra empty line.
    EXPECT_EQ(Files::ReadLines(path), (std::vector<std::string>{"héllo", "world"}));
    // The zero bytes show that the length is carried along and the data is not cut at the first
    // zero. Five bytes plus the two appended ones give seven.
    std::vector<uint8_t> bytes{0, 1, 255, 0, 7};
    Files::WriteBytes(path, bytes);
    EXPECT_EQ(Files::ReadBytes(path), bytes);
    EXPECT_EQ(Files::Size(path), 5u);
    Files::AppendText(path, "xy");
    EXPECT_EQ(Files::Size(path), 7u);
    EXPECT_FALSE(Files::TryReadText(dir / "none.txt").has_value());
}

TEST(FilesTest, ErrorsNameThePathAndTheCause) {
    TempDir dir;
    std::string missing = dir / "missing.json";
    try {
        Files::ReadText(missing);
        FAIL();
    } catch (const FileError& e) {
        EXPECT_EQ(e.Path(), missing);
        EXPECT_EQ(e.Operation(), "Read");
        EXPECT_EQ(e.Kind(), FileErrorKind::NotFound);
        EXPECT_EQ(std::string(e.what()), "Read failed for '" + missing + "': No such file or directory");
    }
    EXPECT_EQ(KindOf([&] { Files::ReadText(dir.Path()); }), FileErrorKind::IsDirectory);
    EXPECT_EQ(KindOf([&] { Files::Move(missing, dir / "x"); }), FileErrorKind::NotFound);
    Files::WriteText(dir / "file", "x");
    // A regular file stands where a parent folder would be needed, so creating the parents cannot
    // succeed.
    EXPECT_EQ(KindOf([&] { Files::WriteText(dir / "file/child", "y"); }), FileErrorKind::NotDirectory);
    if (::geteuid() != 0) {  // root ignores permission bits
        Files::CreateDirectories(dir / "locked");
        ::chmod((dir / "locked").c_str(), 0500);
        // Mode 0500 lets the owner list and enter the folder but not create entries in it. Write
        // permission is given back straight afterwards.
        EXPECT_EQ(KindOf([&] { Files::WriteText(dir / "locked/f", "y"); }), FileErrorKind::AccessDenied);
        ::chmod((dir / "locked").c_str(), 0700);
    }
}

TEST(FilesTest, DeleteSaysWhetherAFileWasRemoved) {
    TempDir dir;
    Files::WriteText(dir / "f", "x");
    EXPECT_TRUE(Files::Delete(dir / "f"));
    // Deleting a file that is not there is no error; false tells the caller that nothing was
    // removed.
    EXPECT_FALSE(Files::Delete(dir / "f"));
    EXPECT_FALSE(Files::Exists(dir / "f"));
}

TEST(FilesTest, MoveReplacesAtomicallyOrRefuses) {
    TempDir dir;
    Files::WriteText(dir / "new", "new");
    Files::WriteText(dir / "old", "old");
    // Passing false forbids replacing an existing target, and the refusal must leave the target's
    // content alone. Without that argument the move below overwrites it.
    EXPECT_THROW(Files::Move(dir / "new", dir / "old", false), FileError);
    EXPECT_EQ(Files::ReadText(dir / "old"), "old");
    Files::Move(dir / "new", dir / "old");
    EXPECT_EQ(Files::ReadText(dir / "old"), "new");
    EXPECT_FALSE(Files::Exists(dir / "new"));
}

TEST(FilesTest, AnInterruptedAtomicWriteLeavesTheOldFileWhole) {
    TempDir dir;
    std::string path = dir / "save.json";
    Files::WriteText(path, "old content");
    platform::FileWriteOptions options;
    std::string temporary;
    // The hook runs once the temporary file is written but before it takes the target's place, so
    // throwing here acts like a process that dies in between.
    options.beforeCommit = [&](const std::string& tmp) {
        temporary = tmp;
        throw std::runtime_error("killed");
    };
    EXPECT_THROW(Files::WriteText(path, "new content that never lands", options), std::runtime_error);
    EXPECT_EQ(Files::ReadText(path), "old content");
    EXPECT_EQ(Files::ReadText(temporary), "new content that never lands");
    // The temporary file lies in the target's own folder. A rename is atomic only within one file
    // system, so moving it elsewhere would break the guarantee.
    EXPECT_EQ(Files::DirectoryOf(temporary), dir.Path());
}

TEST(FilesTest, ListMatchesPatternsSortedAndOptionallyRecursive) {
    TempDir dir;
    Files::WriteText(dir / "b.meta", "1");
    Files::WriteText(dir / "a.bin", "22");
    Files::WriteText(dir / "c.bin", "333");
    Files::WriteText(dir / "sub/d.bin", "4444");
    // The files were created out of order and d.bin lies in a subfolder, so the result shows both
    // the sorting and that subfolders are left out by default.
    auto bins = Files::List(dir.Path(), "*.bin");
    ASSERT_EQ(bins.size(), 2u);
    EXPECT_EQ(bins[0].path, dir / "a.bin");
    EXPECT_EQ(bins[1].size, 3u);
    // Three files lie at the top level; the folder sub is not counted as an entry. The recursive
    // search below also finds three: a.bin, c.bin and sub/d.bin.
    EXPECT_EQ(Files::List(dir.Path()).size(), 3u);
    EXPECT_EQ(Files::List(dir.Path(), "*.bin", true).size(), 3u);
    EXPECT_EQ(Files::List(dir.Path(), "?.meta").size(), 1u);
    EXPECT_THROW(Files::List(dir / "nope"), FileError);
    EXPECT_TRUE(Files::DeleteDirectory(dir / "sub"));
    EXPECT_FALSE(Files::DirectoryExists(dir / "sub"));
}

TEST(FileWriterTest, WritesInSequenceAndAppends) {
    TempDir dir;
    std::string path = dir / "deep/stream.bin";
    {
        platform::FileWriter writer(path);
        writer.Write("abc");
        writer.Write("def");
        writer.Flush();
    }
    {
        // Append mode continues after "abcdef". Writing after Close must throw, so "h" never
        // reaches the file.
        platform::FileWriter writer(path, platform::FileWriteMode::Append);
        writer.Write("g");
        writer.Close();
        EXPECT_THROW(writer.Write("h"), FileError);
    }
    EXPECT_EQ(Files::ReadText(path), "abcdefg");
    // The default mode empties an existing file on opening, even when nothing is written.
    platform::FileWriter truncating(path);
    truncating.Close();
    EXPECT_EQ(Files::Size(path), 0u);
}

TEST(FilesTest, PathHelpers) {
    EXPECT_EQ(Files::Combine("/data", "Save/Player.es3"), "/data/Save/Player.es3");
    // A leading slash on the second part does not restart at the root, and the doubled separator
    // becomes one.
    EXPECT_EQ(Files::Combine("/data/", "/x"), "/data/x");
    EXPECT_EQ(Files::DirectoryOf("/data/Save/Player.es3"), "/data/Save");
    EXPECT_EQ(Files::FileName("/data/Save/Player.es3"), "Player.es3");
    // A bare name has no directory part, which is reported as an empty string and not as ".".
    EXPECT_EQ(Files::DirectoryOf("file"), "");
}

}  // namespace
