#pragma once

#include <string>
#include <string_view>

namespace engine {

// The persistent key-value preferences of the application: one text per key, kept across
// runs in "PlayerPrefs.json" under the persistent-data path. Values live in memory and reach
// the disk at Save (and when the application quits). Main thread.
class PlayerPrefs {
public:
    static void SetString(std::string_view key, std::string_view value);
    // `defaultValue` when the key is absent.
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Writes the preferences to disk (atomically: a temporary file, then a rename).
    static void Save();
    // Forgets what is in memory and reads the file again, as a new process would.
    static void Reload();
};

}  // namespace engine
