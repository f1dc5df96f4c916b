/*
 * Checks the application-wide paths, device facts and recorded URLs. These live in static settings
 * and partly in environment variables, so the tests change them, read them back and then call
 * ResetSettings to return to the defaults.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/Application.h"
#include "engine/Content.h"
#include "support/engine/ContentFixture.h"

using engine::Application;

namespace {

class ApplicationSettings : public enginetest::ContentTest {};

TEST_F(ApplicationSettings, PathsFollowTheContentRootTheSettingsAndXdg) {
    EXPECT_EQ(Application::StreamingAssetsPath(), enginetest::TestContentRoot() + "/StreamingAssets");
    EXPECT_EQ(Application::DataPath(), enginetest::TestContentRoot());

    const char* savedXdg = std::getenv("XDG_DATA_HOME");
    const char* savedHome = std::getenv("HOME");
    // The values are copied because the pointers from getenv may no longer be valid once setenv
    // changes the same variables.
    std::string xdg = savedXdg ? savedXdg : "", home = savedHome ? savedHome : "";
    setenv("XDG_DATA_HOME", "/xdg/data", 1);
    EXPECT_EQ(Application::PersistentDataPath(), "/xdg/data/Outpost");
    // A path set explicitly wins over XDG_DATA_HOME, which still has a value at this point.
    Application::SetPersistentDataPath("/tmp/save-here");
    EXPECT_EQ(Application::PersistentDataPath(), "/tmp/save-here");
    // The explicit path has to be dropped first, or it would hide the fallback tested next:
    // without XDG_DATA_HOME the path is built from HOME plus .local/share.
    Application::ResetSettings();
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(Application::PersistentDataPath(), "/home/player/.local/share/Outpost");
    if (savedXdg) setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    if (savedHome) setenv("HOME", home.c_str(), 1);
}

TEST_F(ApplicationSettings, DeviceFactsAreSettingsAndUrlsAreRecorded) {
    EXPECT_FALSE(Application::IsEditor());
    EXPECT_EQ(Application::Platform(), engine::RuntimePlatform::LinuxPlayer);
    EXPECT_FALSE(Application::IsMobilePlatform());
    EXPECT_EQ(Application::InternetReachability(), engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    // Each value set here differs from the default, so reading it back proves that the setter took
    // effect.
    Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    Application::SetSystemLanguage(engine::SystemLanguage::French);
    Application::SetCultureName("fr-FR");
    Application::SetPlatform(engine::RuntimePlatform::Android);
    EXPECT_EQ(Application::InternetReachability(), engine::NetworkReachability::NotReachable);
    EXPECT_EQ(Application::GetSystemLanguage(), engine::SystemLanguage::French);
    EXPECT_EQ(Application::CultureName(), "fr-FR");
    EXPECT_TRUE(Application::IsMobilePlatform());

    Application::OpenURL("market://details?id=" + Application::Identifier());
    ASSERT_EQ(Application::OpenedUrls().size(), 1u);
    EXPECT_EQ(Application::OpenedUrls()[0], "market://details?id=com.outpost.game");
    EXPECT_EQ(capture.Count("Open URL: market://details?id=com.outpost.game"), 1u);

    // The reset also empties the list of opened URLs, not just the settings.
    Application::ResetSettings();
    EXPECT_TRUE(Application::OpenedUrls().empty());
    EXPECT_EQ(Application::CultureName(), "en-US");
}

}  // namespace
