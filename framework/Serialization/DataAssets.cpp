/*
 * Maps a resource path to a file under the root, so "A/B" becomes <root>/A/B.json, and hands its
 * raw text to Load for parsing.
 */
#include "framework/Serialization/DataAssets.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Debug.h"

namespace Serialization {
namespace {

// The function-local static is built on first use, so the root can be set even during another
// file's static initialisation.
std::string& RootOverride() {
    static std::string root;
    return root;
}

}  // namespace

std::string DataAssets::ResourcesRoot() {
    if (!RootOverride().empty()) return RootOverride();
    return std::string(OUTPOST_CONTENT_DIR) + "/Resources";
}

void DataAssets::SetResourcesRoot(std::string root) { RootOverride() = std::move(root); }

std::optional<std::string> DataAssets::ReadResource(std::string_view resourcePath) {
    std::filesystem::path path = std::filesystem::path(ResourcesRoot()) / (std::string(resourcePath) + ".json");
    // With an error code the check returns false instead of throwing, so a failed lookup counts as
    // a missing file.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::Debug::LogError("Can't read the data asset " + path.string());
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void DataAssets::LogMalformed(std::string_view resourcePath, std::string_view reason) {
    engine::Debug::LogError("Malformed data asset " + std::string(resourcePath) + ": " + std::string(reason));
}

}  // namespace Serialization
