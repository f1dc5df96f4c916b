#pragma once

#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace RavuvEvora::Orbix {

// The build manifest: dotted keys to texts, from the resource "nuvio_data"
// (<resources>/nuvio_data.json: {"entries": [{"path": "a.b", "value": "text"}, ...]}), loaded
// on first use. Values given as settings at run time take precedence over the file; secrets
// such as the remote-configuration access token are given that way (the setting
// c_AccessTokenPath, read from the environment variable c_AccessTokenVariable when set) and
// are never shipped in the file. Thread-safe.
class OrbixManifestConfiguration {
public:
    static constexpr const char* c_ResourcePath = "nuvio_data";
    static constexpr const char* c_AccessTokenPath = "zuzodir.access_token";
    static constexpr const char* c_AccessTokenVariable = "OUTPOST_ZUZODIR_ACCESS_TOKEN";

    // data is set to "" first; true with data set to the value when the joined key is
    // present; false when the key or the manifest is absent.
    static bool TryGetString(std::string& data, const std::vector<std::string>& path);
    static bool TryGetString(std::string& data, std::initializer_list<std::string_view> path);

    // Where resources are loaded from (default: the game's content/Resources folder).
    static void SetResourcesDirectory(std::filesystem::path directory);
    static void SetSetting(const std::string& dottedKey, std::string value);
    static void ClearSettings();
    // Forgets the loaded manifest; the next lookup loads it again.
    static void Unload();
};

}  // namespace RavuvEvora::Orbix
