/*
 * Checks how a root directory and its parts become one path string, and which parts are turned
 * away. The named roots are compared with what ApplicationInfo reports at that moment, while the
 * refusal and containment tests use a fixed made-up root.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "sdk/foundation/Application/ApplicationInfo.h"
#include "sdk/foundation/Files/TargetDirectory.h"

using namespace Nuvio::Sdk::Foundation;
namespace fs = std::filesystem;

TEST(TargetDirectory, RootsAreTheApplicationDirectoriesWithTheSdkFolder) {
    EXPECT_EQ(TargetDirectory::Persistent().ToPath("ZuzoDir", "remote-config-cache.json"),
              (fs::path(ApplicationInfo::PersistentDataPath()) / "Nuvio" / "ZuzoDir" / "remote-config-cache.json")
                  .string());
    EXPECT_EQ(TargetDirectory::Cache().ToPath(), (fs::path(ApplicationInfo::TemporaryCachePath()) / "Nuvio").string());
    EXPECT_EQ(TargetDirectory::StreamingAssets().ToPath(), ApplicationInfo::StreamingAssetsPath());
    EXPECT_EQ(TargetDirectory::None().ToPath(), "");
    // With no root to stay inside, an absolute part passes through unchanged; a rooted directory
    // refuses the same kind of part.
    EXPECT_EQ(TargetDirectory::None().ToPath("/abs/file.json"), "/abs/file.json");
}

TEST(TargetDirectory, PartsThatLeaveTheRootAreRefused) {
    TargetDirectory root("/data/app/Nuvio");
    EXPECT_EQ(root.ToPath("a/b", "c.json"), "/data/app/Nuvio/a/b/c.json");
    EXPECT_EQ(root.ToPath(std::vector<std::string>{}), "/data/app/Nuvio");
    // Each part is judged on its own, not just the joined result: "ok" followed by "../x" would
    // still land inside the root, yet it must throw.
    for (const char* bad : {"../x", "a/../../x", "/etc/passwd", "..", "a/.."}) {
        EXPECT_THROW(root.ToPath(bad), PathOutsideRootException) << bad;
        EXPECT_THROW(root.ToPath("ok", bad), PathOutsideRootException) << bad;
    }
    try {
        root.ToPath("../secret");
        FAIL();
    } catch (const PathOutsideRootException& e) {
        EXPECT_EQ(e.Path(), "../secret");
        EXPECT_NE(std::string(e.what()).find("not inside the directory"), std::string::npos);
    }
}

TEST(TargetDirectory, ContainsIsLexical) {
    TargetDirectory root("/data/app/Nuvio");
    EXPECT_TRUE(root.Contains("/data/app/Nuvio/x/y"));
    EXPECT_TRUE(root.Contains("/data/app/Nuvio"));
    EXPECT_FALSE(root.Contains("/data/app/Nuvio/../other"));
    // NuvioX begins with the root's characters but is a sibling folder, so a bare string prefix
    // test would not do.
    EXPECT_FALSE(root.Contains("/data/app/NuvioX/file"));
    EXPECT_FALSE(root.Contains("/elsewhere"));
}
