#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Where the game's data lives: a root folder holding Resources/, Scenes/ and
// StreamingAssets/. The root is the build's content folder unless the environment
// variable OUTPOST_CONTENT_DIR or SetRoot (the --content-dir option) says otherwise.
class Content {
public:
    static const std::string& Root();
    static void SetRoot(std::string root);
    // Back to the environment / build default.
    static void ResetRoot();

    static std::string ResourcesFolder() { return Root() + "/Resources"; }
    static std::string ScenesFolder() { return Root() + "/Scenes"; }
    static std::string StreamingAssetsFolder() { return Root() + "/StreamingAssets"; }

    // A path below the root: relative, '/'-separated, no "." or ".." parts, no
    // backslashes. Content names (scene names, resource paths) must pass this before they
    // reach the file system.
    static bool IsSafeRelativePath(std::string_view path);
    static bool Exists(std::string_view relativePath);
    // The whole file (a path relative to the root), or none.
    static std::optional<std::string> ReadText(std::string_view relativePath);
    // Told of every file ReadText reads (on the reading thread), for tools that measure what
    // a load reads; empty for none. Set it while no load runs.
    using ReadObserver = std::function<void(std::string_view relativePath, const std::string& text)>;
    static void SetReadObserver(ReadObserver observer);
};

}  // namespace engine
