#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "framework/Tunables/DVRTable.h"

// The game's remote tunables. Each accessor is named exactly as its key and answers the key's
// current remote value, or its compiled default while there is none (or before the remote
// variables are initialised). Nothing is cached: every call looks the key up again.
// Game code reads tunables only through these accessors and never spells a key itself.
class DVR {
public:
#define OUTPOST_DVR_DECLARE_B(key, value) static bool key();
#define OUTPOST_DVR_DECLARE_I(key, value) static int32_t key();
#define OUTPOST_DVR_DECLARE_D(key, value) static double key();
#define OUTPOST_DVR_DECLARE_S(key, value) static std::string key();
    OUTPOST_DVR_TABLE(OUTPOST_DVR_DECLARE_B, OUTPOST_DVR_DECLARE_I, OUTPOST_DVR_DECLARE_D, OUTPOST_DVR_DECLARE_S)
#undef OUTPOST_DVR_DECLARE_B
#undef OUTPOST_DVR_DECLARE_I
#undef OUTPOST_DVR_DECLARE_D
#undef OUTPOST_DVR_DECLARE_S

    // A description of every tunable, for tools, debugging screens and tests.
    enum class Kind { Bool, Int, Double, String };
    using Value = std::variant<bool, int32_t, double, std::string>;
    struct Entry {
        const char* key;
        Kind kind;
        Value defaultValue;
        Value (*read)();  // the accessor of this key
    };
    // Every key, in table order.
    static const std::vector<Entry>& Entries();
    // Keys that the shipped ZuzoDir defaults leave out because the build ships the catalogue
    // config they are bound to: APPHARBR_SDK's compiled value (switched off, no keys) would
    // otherwise overwrite the shipped ad-quality config on every launch. A value the server
    // sends still reaches the config through the binding.
    static bool IsLeftToTheCatalogue(std::string_view _Key);
};
