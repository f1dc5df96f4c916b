/*
 * These tests run DefaultFileSystem on real temporary directories and check contents, log messages
 * and the kind of failure reported. One directory is the normal target and the other plays the
 * streaming assets, which have rules of their own. Files are often prepared or inspected through
 * the separate Files helper, so that a check does not depend on the code being tested. Several
 * tests compare how the methods report trouble: some throw, while others return false or an empty
 * result.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "platform/tasks/BlockingWait.h"
#include "sdk/foundation/Exceptions/InvalidOperationException.h"
#include "sdk/foundation/Files/DefaultFileSystem.h"
#include "sdk/foundation/Files/FileOperationException.h"
#include "support/sdk/RecordingLogger.h"
#include "platform/io/Files.h"
#include "support/platform/TempDir.h"

using namespace Nuvio::Sdk::Foundation;
using Nuvio::Sdk::InvalidOperationException;
using Nuvio::Sdk::Logging::LogLevel;
using Nuvio::Sdk::Testing::RecordingLogger;
using outpost::test::TempDir;
using platform::Files;
namespace fs = std::filesystem;

namespace {

// The existence check fails while reading works, which lets a test tell the two paths apart.
class ThrowingCheckSupport final : public IAndroidFoundation {
public:
    bool FileInStreamingAssetsExist(const std::string&) override { throw std::runtime_error("bridge down"); }
    std::unique_ptr<IReader> OpenStreamingAssetsFileForRead(const std::string&) override { return nullptr; }
    std::vector<uint8_t> GetStreamingAssetsFileContentAsBytes(const std::string&) override { return {'x'}; }
    std::string GetApplicationBundleVersion() override { return "1"; }
    std::string GetReleaseVersionString() override { return "1"; }
};

class DefaultFileSystemTest : public ::testing::Test {
protected:
    DefaultFileSystem::Options Options() {
        DefaultFileSystem::Options options;
        options.StreamingAssetsRoot = streaming / "";
        // Outside the editor is the default here, so a test that wants to write to the streaming
        // assets has to ask for it.
        options.IsEditor = false;
        return options;
    }
    // Each call gives a fresh file system but shares the fixture's logger, so messages from
    // several of them end up in one record.
    std::shared_ptr<DefaultFileSystem> Make(DefaultFileSystem::Options options) {
        return std::make_shared<DefaultFileSystem>(logger, std::move(options));
    }
    std::shared_ptr<DefaultFileSystem> Make() { return Make(Options()); }

    TempDir root;
    TempDir streaming;
    // Has to come after root, whose path it takes while the members are being initialised.
    TargetDirectory directory{root.Path()};
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
};

}  // namespace

TEST_F(DefaultFileSystemTest, WritesReadsAndLogsAtTraceLevel) {
    auto files = Make();
    files->WriteTextFile("ZuzoDir/cache.json", directory, "{\"a\":1}");
    EXPECT_TRUE(files->FileExists("ZuzoDir/cache.json", directory));
    EXPECT_EQ(files->ReadTextFile("ZuzoDir/cache.json", directory), "{\"a\":1}");
    std::string path = directory.ToPath("ZuzoDir/cache.json");
    // Just the write and the read are logged; the existence check between them leaves no message.
    EXPECT_EQ(logger->Messages(LogLevel::Trace),
              (std::vector<std::string>{"Writing text file to " + path + ".", "Reading text file from " + path + "."}));
    EXPECT_EQ(platform::BlockingWait(files->ReadTextFileAsync(path)), "{\"a\":1}");
    platform::BlockingWait(files->WriteTextFileAsync("b.txt", directory, "one\r\ntwo\rthree\n\n"));
    // \r\n, a lone \r and \n each end a line. The second \n at the end closes an empty fourth
    // line, and nothing follows it. The bytes on disk keep their endings: 5 + 4 + 6 + 1 = 16.
    EXPECT_EQ(files->ReadTextFileLines("b.txt", directory), (std::vector<std::string>{"one", "two", "three", ""}));
    EXPECT_EQ(platform::BlockingWait(files->ReadBinaryFileAsync("b.txt", directory)).size(), 16u);
}

TEST_F(DefaultFileSystemTest, TwoStepSaveReplacesTheFileAndLeavesNoTemporary) {
    auto files = Make();
    files->WriteTextFile("save.json", directory, "old");
    // The last argument asks for the two-step save: the text goes to a temporary file first, which
    // then replaces the target.
    files->WriteTextFile("save.json", directory, "new", true);
    EXPECT_EQ(Files::ReadText(root / "save.json"), "new");
    EXPECT_EQ(Files::List(root.Path()).size(), 1u);  // no temporary file left beside it
}

TEST_F(DefaultFileSystemTest, AFailureDuringTheTwoStepSaveKeepsThePreviousFile) {
    // interrupted after the temporary file is written, before it replaces the target
    auto options = Options();
    // The hook runs between the two steps. Its exception reaches the caller as a
    // FileOperationException, and the target still holds its old text because the replacement
    // never took place.
    options.AfterTemporaryWritten = [](const std::string&) { throw std::runtime_error("power cut"); };
    auto interrupted = Make(std::move(options));
    Files::WriteText(fs::path(root.Path()) / "save.json", "previous");
    EXPECT_THROW(interrupted->WriteTextFile("save.json", directory, "next", true), FileOperationException);
    // A new file system without the hook, as after a restart.
    EXPECT_EQ(Make()->ReadTextFile("save.json", directory), "previous");
    Make()->WriteTextFile("save.json", directory, "after", true);  // what the interruption left does not get in the way
    EXPECT_EQ(Files::ReadText(root / "save.json"), "after");

    // a real write error: the process may not write files larger than a few bytes
    Files::WriteText(fs::path(root.Path()) / "other.json", "kept");
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the file size limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored, the write returns an error that the file system can report.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tiny = saved;
    // Lowers just the soft limit, since an ordinary process may raise that again up to the hard
    // limit. Eight bytes is well below the 35 of the text written next.
    tiny.rlim_cur = 8;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
    bool threw = false;
    try {
        Make()->WriteTextFile("other.json", directory, "a much longer text than eight bytes", true);
    } catch (const FileOperationException& e) {
        threw = true;
        // The error names the file the caller asked for, not the temporary one on which the write
        // failed.
        EXPECT_EQ(e.FilePath(), fs::path(root.Path()) / "other.json");
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // Limit and handler belong to the whole process and would otherwise affect every later test in
    // it.
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_TRUE(threw);
    EXPECT_EQ(Files::ReadText(fs::path(root.Path()) / "other.json"), "kept");
    // The pattern also matches names that continue after other.json, so a temporary file with a
    // suffix would be counted.
    EXPECT_EQ(Files::List(root.Path(), "other.json*").size(), 1u);  // the failed temporary file is gone
}

TEST_F(DefaultFileSystemTest, PathsThatEscapeTheirRootAreRefused) {
    auto files = Make();
    // A real file just outside the root gives the escaping paths something to hit, so a missing
    // refusal would show as changed or deleted content.
    Files::WriteText(fs::path(root.Path()).parent_path() / "outside.txt", "secret");
    EXPECT_THROW(files->WriteTextFile("../outside.txt", directory, "x"), PathOutsideRootException);
    EXPECT_THROW(files->ReadTextFile("../outside.txt", directory), PathOutsideRootException);
    EXPECT_THROW(files->FileExists("/etc/passwd", directory), PathOutsideRootException);
    // The source lies inside the root and the destination does not: both ends of a move are
    // checked.
    EXPECT_THROW(files->MoveFile("a", "../../b", directory), PathOutsideRootException);
    // Deleting reports a refusal by returning false and logging an error, where the other calls
    // throw.
    EXPECT_FALSE(files->DeleteFile("../outside.txt", directory));
    EXPECT_EQ(logger->Count(LogLevel::Error, "Refused to delete a file: The path \"../outside.txt\" is not inside"), 1u);
    EXPECT_EQ(Files::ReadText(fs::path(root.Path()).parent_path() / "outside.txt"), "secret");
    // Removed by hand, because it lies beside the temporary directory and is not cleaned up with
    // it.
    fs::remove(fs::path(root.Path()).parent_path() / "outside.txt");
}

TEST_F(DefaultFileSystemTest, StreamingAssetsAreReadOnlyOutsideTheEditor) {
    Files::WriteText(fs::path(streaming.Path()) / "catalogue.json", "[1]");
    auto files = Make();
    TargetDirectory assets(streaming.Path());
    EXPECT_TRUE(files->FileExists("catalogue.json", assets));
    EXPECT_EQ(files->ReadTextFile("catalogue.json", assets), "[1]");
    // Caught by hand rather than with EXPECT_THROW, so that the exact message can be compared too.
    try {
        files->WriteTextFile("catalogue.json", assets, "[2]");
        FAIL();
    } catch (const InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Cannot write to StreamingAssets directory outside of Editor!");
    }
    // Opening a stream on a full path is held to the same rule as writing through a target
    // directory.
    EXPECT_THROW(files->OpenWritingStream(streaming / "new.bin", FileMode::Create, FileShare::None),
                 InvalidOperationException);
    EXPECT_FALSE(files->DeleteFile("catalogue.json", assets));
    EXPECT_EQ(Files::ReadText(streaming / "catalogue.json"), "[1]");

    auto options = Options();
    // The same write to the same file succeeds once the editor flag is set, so the flag alone
    // decides.
    options.IsEditor = true;
    Make(std::move(options))->WriteTextFile("catalogue.json", assets, "[2]");
    EXPECT_EQ(Files::ReadText(streaming / "catalogue.json"), "[2]");
}

TEST_F(DefaultFileSystemTest, AFailedStreamingAssetsCheckIsLoggedAndReadsAsMissing) {
    auto options = Options();
    options.Support = std::make_shared<ThrowingCheckSupport>();
    auto files = Make(std::move(options));
    std::string path = streaming / "x.json";
    // An exception from the component does not reach the caller: the file counts as missing and
    // one error is logged.
    EXPECT_FALSE(files->FileExists(path));
    EXPECT_EQ(logger->Messages(LogLevel::Error), std::vector<std::string>{"Failed to check Streaming Assets file " + path + "."});
    EXPECT_EQ(platform::BlockingWait(files->ReadTextFileAsync(path)), "x");  // reads go through the component
}

TEST_F(DefaultFileSystemTest, MissingAndUnreadableFiles) {
    auto files = Make();
    // A file that is already gone counts as deleted, so this gives true; false is left for
    // deletions that were refused.
    EXPECT_TRUE(files->DeleteFile("never.txt", directory));
    try {
        files->ReadTextFile("never.txt", directory);
        FAIL();
    } catch (const FileOperationException& e) {
        EXPECT_EQ(e.Error(), FileOperationError::FileNotFound);
        EXPECT_EQ(std::string(e.what()),
                  "File operation at " + directory.ToPath("never.txt") + " failed. Error: FileNotFound. Reason: FileError");
    }
    // The Try variant gives an empty result both for a missing file and for one that exists but
    // cannot be read, whereas the plain read throws for the latter.
    EXPECT_EQ(platform::BlockingWait(files->TryReadTextFileAsync("never.txt", directory)), std::nullopt);
    fs::create_directories(fs::path(root.Path()) / "folder.json");  // exists but cannot be read as a file
    EXPECT_EQ(platform::BlockingWait(files->TryReadTextFileAsync("folder.json", directory)), std::nullopt);
    EXPECT_THROW(platform::BlockingWait(files->ReadTextFileAsync("folder.json", directory)), FileOperationException);
    // The three leading bytes are the UTF-8 byte order mark, which reading removes from the text.
    Files::WriteText(fs::path(root.Path()) / "there.txt", "\xEF\xBB\xBFwith bom");
    EXPECT_EQ(platform::BlockingWait(files->TryReadTextFileAsync("there.txt", directory)),
              std::optional<std::string>("with bom"));
    EXPECT_TRUE(files->DeleteFile("there.txt", directory));
    EXPECT_FALSE(fs::exists(root / "there.txt"));
}

TEST_F(DefaultFileSystemTest, EnumeratesByPatternAndDepth) {
    auto files = Make();
    for (const char* name : {"content/a.bin", "content/a.bin.meta", "content/sub/b.bin", "content/c.txt"})
        Files::WriteText(fs::path(root.Path()) / name, "12345");
    // Without options the listing stays in the folder itself and takes any name, so sub/b.bin is
    // left out and the .meta file is included.
    auto top = files->EnumerateFiles("content", directory);
    EXPECT_EQ(top, (std::vector<std::string>{root / "content/a.bin", root / "content/a.bin.meta", root / "content/c.txt"}));
    // The pattern has to match the whole name, so a.bin.meta drops out, and the second value makes
    // the search go into subfolders. Each size is 5, the length of the text written above.
    FileSearchOptions deep{"*.bin", true};
    auto infos = files->EnumerateFileInfos("content", directory, deep);
    EXPECT_EQ(infos, (std::vector<FileInfo>{{root / "content/a.bin", 5}, {root / "content/sub/b.bin", 5}}));
    // A folder that does not exist gives an empty list rather than an error.
    EXPECT_TRUE(files->EnumerateFiles("nothing-here", directory).empty());
}

TEST_F(DefaultFileSystemTest, WritingStreamCreatesParentsAndMoveReplaces) {
    auto files = Make();
    // Neither downloads nor deep exists yet; opening the stream has to create both.
    std::string target = root / "downloads/deep/file.bin";
    {
        auto stream = files->OpenWritingStream(target, FileMode::Create, FileShare::None);
        // The length is given because the first byte is zero and would end a plain C string at
        // once.
        stream->Writer().write("\x00\x01\x02", 3);
        stream->Close();
    }
    EXPECT_EQ(Files::ReadText(target), std::string("\x00\x01\x02", 3));
    // CreateNew insists that the file is not there yet, so it fails on the one just written.
    EXPECT_THROW(files->OpenWritingStream(target, FileMode::CreateNew, FileShare::None), FileOperationException);
    Files::WriteText(fs::path(root.Path()) / "final.bin", "old");
    // The target already holds "old"; a move replaces it instead of failing, and the source is
    // gone afterwards.
    files->MoveFile("downloads/deep/file.bin", "final.bin", directory);
    EXPECT_EQ(Files::ReadText(root / "final.bin"), std::string("\x00\x01\x02", 3));
    EXPECT_FALSE(fs::exists(target));
    EXPECT_THROW(files->MoveFile("missing.bin", "x.bin", directory), FileOperationException);
}
