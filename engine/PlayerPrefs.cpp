/*
 * Every read and write goes through Values(), which loads the JSON file on first use and then
 * serves the in-memory map. Changes stay in that map until Save writes it out. Reload, or a
 * changed data path, drops the map, and unsaved changes with it.
 */
#include "engine/PlayerPrefs.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/Debug.h"

namespace engine {
namespace {

struct Store {
    // Empty means not loaded yet, which differs from loaded with no keys. The transparent
    // comparator lets find and count take a string_view without building a string.
    std::optional<std::map<std::string, std::string, std::less<>>> values;
    std::string loadedFrom;
};

Store& S() {
    // Never deleted, so the store stays usable while other statics are destroyed at exit.
    static auto* store = new Store();
    return *store;
}

std::filesystem::path FilePath() { return std::filesystem::path(Application::PersistentDataPath()) / "PlayerPrefs.json"; }

std::map<std::string, std::string, std::less<>>& Values() {
    auto& s = S();
    const std::string path = FilePath().string();
    if (s.values && s.loadedFrom == path) return *s.values;
    // Set before the file is opened, so a missing file counts as loaded and empty and is not tried
    // again on each call.
    s.values.emplace();
    s.loadedFrom = path;
    std::ifstream in(path, std::ios::binary);
    if (!in) return *s.values;
    try {
        const auto json = nlohmann::json::parse(in);
        // Entries that are not strings are skipped, so the next Save leaves them out.
        for (auto& [key, value] : json.items())
            if (value.is_string()) (*s.values)[key] = value.get<std::string>();
    } catch (const std::exception& e) {
        Debug::LogError(std::string("[PlayerPrefs] Unreadable preferences file, starting empty: ") + e.what());
        s.values->clear();
    }
    return *s.values;
}

}  // namespace

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Values()[std::string(key)] = std::string(value);
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    auto& values = Values();
    auto it = values.find(key);
    return it == values.end() ? std::string(defaultValue) : it->second;
}

bool PlayerPrefs::HasKey(std::string_view key) { return Values().count(key) != 0; }

void PlayerPrefs::DeleteKey(std::string_view key) {
    auto& values = Values();
    auto it = values.find(key);
    if (it != values.end()) values.erase(it);
}

void PlayerPrefs::DeleteAll() { Values().clear(); }

void PlayerPrefs::Save() {
    auto json = nlohmann::json::object();
    for (auto& [key, value] : Values()) json[key] = value;
    const auto path = FilePath();
    try {
        std::filesystem::create_directories(path.parent_path());
        const auto temp = path.string() + ".tmp";
        {
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            out << json.dump();
            // Pushes buffered bytes out so that a write error shows in the check below, before the
            // old file is replaced.
            out.flush();
            if (!out) throw std::runtime_error("write failed");
        }
        std::filesystem::rename(temp, path);
    } catch (const std::exception& e) {
        Debug::LogError(std::string("[PlayerPrefs] Could not save the preferences: ") + e.what());
    }
}

void PlayerPrefs::Reload() { S().values.reset(); }

}  // namespace engine
