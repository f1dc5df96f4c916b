#pragma once

#include <string_view>

// Which of the two save files a key lives in.
enum class SaveFile {
    Player,  // "Save/Player.es3": account-wide progress
    Level,   // "Save/Level.es3": the planet being played, emptied at every planet change
};

// A fixed save key: its text, the value an accessor gives while the key is missing (or
// holds another type), and its file. T is bool, int32_t, float or std::string_view (text).
template <class T>
struct SaveKey {
    std::string_view name;
    T defaultValue;
    SaveFile file;
};
