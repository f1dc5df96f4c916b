/*
 * These tests cover the Android application info, the static facade in front of it and the
 * folder-backed streaming assets component. Most values come from a fixed profile, while version
 * code and release are asked of a support component: a throwing one shows the fallbacks and one
 * with fixed strings shows the pass-through. The facade test changes process-wide state and has to
 * put it back before it ends.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Debug.h"
#include "sdk/foundation/Application/ApplicationInfo.h"
#include "sdk/foundation/Application/FolderAndroidFoundation.h"

using namespace Nuvio::Sdk::Foundation;

namespace {

// Both version queries throw, and the file methods answer as if no asset existed.
class FailingSupport final : public IAndroidFoundation {
public:
    bool FileInStreamingAssetsExist(const std::string&) override { return false; }
    std::unique_ptr<IReader> OpenStreamingAssetsFileForRead(const std::string&) override { return nullptr; }
    std::vector<uint8_t> GetStreamingAssetsFileContentAsBytes(const std::string&) override { return {}; }
    std::string GetApplicationBundleVersion() override { throw std::runtime_error("no package manager"); }
    std::string GetReleaseVersionString() override { throw std::runtime_error("no build info"); }
};

ApplicationProfile Profile() {
    ApplicationProfile p;
    p.PersistentDataPath = "/data/user/0/app/files";
    p.StreamingAssetsPath = "/streaming";
    p.TemporaryCachePath = "/data/user/0/app/cache";
    p.ApplicationVersion = "2.3.4";
    p.ApplicationIdentifier = "com.outpost.game";
    p.DeviceModel = "Phone";
    p.LocaleRegion = "FR";
    return p;
}

}  // namespace

TEST(ApplicationInfo, AndroidCapturesValuesAndFallsBackWhenTheSupportComponentFails) {
    // Opened before the info object is made, so that errors logged during its construction are
    // caught as well.
    engine::LogCapture capture;
    AndroidApplicationInfo info(Profile(), std::make_shared<FailingSupport>());
    // The fallbacks differ: the version code becomes "0" and the release an empty string. Each
    // failure is logged once with the text of its exception, and the values from the profile are
    // not affected.
    EXPECT_EQ(info.VersionCode(), "0");
    EXPECT_EQ(info.OsRelease(), "");
    EXPECT_EQ(capture.Count(engine::LogType::Error, "Failed to get version code: no package manager"), 1u);
    EXPECT_EQ(capture.Count(engine::LogType::Error, "Failed to get OS version: no build info"), 1u);
    EXPECT_EQ(info.TargetRuntimePlatform(), TargetRuntimePlatform::Android);
    EXPECT_EQ(info.RuntimePlatformName(), "android");
    EXPECT_FALSE(info.IsEditor());
    EXPECT_EQ(info.ApplicationVersion(), "2.3.4");
}

TEST(ApplicationInfo, AndroidReadsVersionCodeAndReleaseFromTheSupportComponent) {
    AndroidApplicationInfo info(Profile(), std::make_shared<FolderAndroidFoundation>("/streaming", "42", "13"));
    EXPECT_EQ(info.VersionCode(), "42");
    EXPECT_EQ(info.OsRelease(), "13");
    // This part of the user agent is the profile's identifier and version joined by a slash.
    EXPECT_NE(info.UserAgent().find("com.outpost.game/2.3.4"), std::string::npos);
}

TEST(ApplicationInfo, FacadeForwardsToTheActiveImplementation) {
    // The active implementation is shared by the whole process. It is kept here and set again
    // below, so that later tests find the one they started with.
    auto previous = ApplicationInfo::Active();
    ASSERT_NE(previous, nullptr);
    ApplicationInfo::SetActive(std::make_shared<AndroidApplicationInfo>(Profile(), std::make_shared<FailingSupport>()));
    EXPECT_EQ(ApplicationInfo::TargetRuntimePlatform(), TargetRuntimePlatform::Android);
    EXPECT_EQ(ApplicationInfo::PersistentDataPath(), "/data/user/0/app/files");
    ApplicationInfo::SetActive(previous);
    EXPECT_EQ(ApplicationInfo::TargetRuntimePlatform(), TargetRuntimePlatform::Unsupported);
}

TEST(FolderAndroidFoundation, ServesStreamingAssetsFromAFolderAndRefusesEscapes) {
    namespace fs = std::filesystem;
    fs::path root = fs::path(std::getenv("OUTPOST_TEST_TMP") ? std::getenv("OUTPOST_TEST_TMP") : "/tmp") /
                    "folder-android-foundation";
    fs::create_directories(root / "sub");
    // The line endings are mixed on purpose. The bytes number 5 for "one" with \r\n and 4 for
    // "two" with \n, so the raw content has 9, while the line reader returns both words without
    // their endings.
    std::ofstream(root / "sub" / "a.txt") << "one\r\ntwo\n";
    FolderAndroidFoundation support(root.string());
    EXPECT_TRUE(support.FileInStreamingAssetsExist("sub/a.txt"));
    EXPECT_FALSE(support.FileInStreamingAssetsExist("sub/none.txt"));
    auto reader = support.OpenStreamingAssetsFileForRead("sub/a.txt");
    EXPECT_EQ(reader->ReadLine(), std::optional<std::string>("one"));
    EXPECT_EQ(reader->ReadLine(), std::optional<std::string>("two"));
    // The newline after the last line ends that line and does not start an empty third one.
    EXPECT_EQ(reader->ReadLine(), std::nullopt);
    reader->Close();
    EXPECT_EQ(support.GetStreamingAssetsFileContentAsBytes("sub/a.txt").size(), 9u);
    // A path that climbs out and an absolute path are both refused with an exception, so neither
    // can be mistaken for a file that is merely missing.
    EXPECT_THROW(support.FileInStreamingAssetsExist("../outside"), std::invalid_argument);
    EXPECT_THROW(support.GetStreamingAssetsFileContentAsBytes("/etc/hostname"), std::invalid_argument);
}
