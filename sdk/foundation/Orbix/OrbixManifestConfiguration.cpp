/*
 * Looks up configuration texts by dotted key, first among run-time settings, then in a JSON
 * manifest. One mutex-guarded state holds both. The file is read only when no setting answers a
 * lookup, and the parsed map is kept until the directory changes or the manifest is unloaded. The
 * first lookup also takes the access token from the environment into the settings.
 */
#include "sdk/foundation/Orbix/OrbixManifestConfiguration.h"

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/Content.h"
#include "sdk/foundation/Logging/LoggerFactory.h"

namespace RavuvEvora::Orbix {
namespace {

constexpr const char* c_Category = "RavuvEvora.Orbix.OrbixManifestConfiguration";

struct State {
    std::mutex mutex;
    std::filesystem::path directory = std::filesystem::path(engine::Content::ResourcesFolder());
    // An empty map counts as loaded and stops further reads.
    std::optional<std::map<std::string, std::string>> manifest;  // none: not loaded or missing
    std::map<std::string, std::string> settings;
    bool environmentRead = false;
    // Shared by a missing and an invalid file, so repeated lookups log only the first failure.
    bool reportedMissing = false;
};
State& TheState() {
    static auto* state = new State();
    return *state;
}

std::shared_ptr<Nuvio::Sdk::Logging::ILogger> Log() { return Nuvio::Sdk::Logging::LoggerFactory::Create(c_Category); }

// Reads the manifest file; none when it is missing or unreadable (logged).
// A missing file is reported once per directory; a later lookup tries again.
std::optional<std::map<std::string, std::string>> Load(const std::filesystem::path& directory, bool& reportedMissing) {
    auto file = directory / (std::string(OrbixManifestConfiguration::c_ResourcePath) + ".json");
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (!reportedMissing) Log()->LogWarning("Build manifest not found: " + file.string());
        reportedMissing = true;
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions switched off, a syntax error gives a discarded value, which the next check
    // catches.
    auto root = nlohmann::json::parse(text.str(), nullptr, false);
    if (root.is_discarded() || !root.is_object() || !root.contains("entries") || !root["entries"].is_array()) {
        if (reportedMissing) return std::nullopt;
        reportedMissing = true;
        Log()->LogError("Build manifest " + file.string() + " is not a valid manifest; it is ignored.");
        return std::nullopt;
    }
    std::map<std::string, std::string> entries;
    for (auto& entry : root["entries"]) {
        // The value may be absent or null and then counts as "", while {"path": "a.b", "value": 5}
        // is skipped. One bad entry does not reject the others.
        if (!entry.is_object() || !entry.contains("path") || !entry["path"].is_string() ||
            (entry.contains("value") && !entry["value"].is_string() && !entry["value"].is_null())) {
            Log()->LogWarning("Build manifest entry skipped: " + entry.dump());
            continue;
        }
        auto path = entry["path"].get<std::string>();
        auto value = entry.contains("value") && entry["value"].is_string() ? entry["value"].get<std::string>() : "";
        // emplace leaves an existing key alone; path is copied because the warning still needs it.
        if (!entries.emplace(path, std::move(value)).second)
            Log()->LogWarning("Build manifest key " + path + " appears twice; the first value is kept.");
    }
    return entries;
}

// {"zuzodir", "access_token"} gives "zuzodir.access_token". Dots inside a part are not escaped, so
// {"a.b"} finds the same entry as {"a", "b"}.
std::string Join(const std::vector<std::string>& path) {
    std::string key;
    for (size_t i = 0; i < path.size(); ++i) {
        if (i > 0) key += '.';
        key += path[i];
    }
    return key;
}

}  // namespace

bool OrbixManifestConfiguration::TryGetString(std::string& data, const std::vector<std::string>& path) {
    data.clear();
    const std::string key = Join(path);
    auto& state = TheState();
    std::lock_guard lock(state.mutex);
    if (!state.environmentRead) {
        state.environmentRead = true;
        // An empty variable counts as unset, and emplace keeps a token that SetSetting stored
        // earlier.
        if (const char* token = std::getenv(c_AccessTokenVariable); token && *token)
            state.settings.emplace(c_AccessTokenPath, token);
    }
    if (auto it = state.settings.find(key); it != state.settings.end()) {
        data = it->second;
        return true;
    }
    // Runs under the lock, so other lookups wait for the file read.
    if (!state.manifest) state.manifest = Load(state.directory, state.reportedMissing);
    if (!state.manifest) return false;
    auto it = state.manifest->find(key);
    if (it == state.manifest->end()) return false;
    data = it->second;
    return true;
}

bool OrbixManifestConfiguration::TryGetString(std::string& data, std::initializer_list<std::string_view> path) {
    std::vector<std::string> parts;
    for (auto p : path) parts.emplace_back(p);
    return TryGetString(data, parts);
}

// Settings survive the change; the report flag is cleared so that a failure in the new directory
// is logged.
void OrbixManifestConfiguration::SetResourcesDirectory(std::filesystem::path directory) {
    auto& state = TheState();
    std::lock_guard lock(state.mutex);
    state.directory = std::move(directory);
    state.manifest.reset();
    state.reportedMissing = false;
}

// The key must have the form Join produces. A repeated key replaces the earlier value, unlike a
// duplicate in the file.
void OrbixManifestConfiguration::SetSetting(const std::string& dottedKey, std::string value) {
    auto& state = TheState();
    std::lock_guard lock(state.mutex);
    state.settings[dottedKey] = std::move(value);
}

void OrbixManifestConfiguration::ClearSettings() {
    auto& state = TheState();
    std::lock_guard lock(state.mutex);
    state.settings.clear();
}

// Keeps the directory and the settings, so it serves to pick up a changed file.
void OrbixManifestConfiguration::Unload() {
    auto& state = TheState();
    std::lock_guard lock(state.mutex);
    state.manifest.reset();
    state.reportedMissing = false;
}

}  // namespace RavuvEvora::Orbix
