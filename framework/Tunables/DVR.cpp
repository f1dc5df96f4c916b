/*
 * Expands the key table twice, so one row yields both an accessor and the entry that describes it.
 * An accessor hands its key and compiled default to DynamicVariable at each call, while the entry
 * keeps a copy of the default and a pointer to that same accessor.
 */
#include "framework/Tunables/DVR.h"

#include "sdk/foundation/Tarsk/DynamicVariable.h"

using RavuvEvora::Tarsk::DynamicVariable;

#define OUTPOST_DVR_DEFINE_B(key, value) \
    bool DVR::key() { return DynamicVariable<bool>::Get(#key, value); }
#define OUTPOST_DVR_DEFINE_I(key, value) \
    int32_t DVR::key() { return DynamicVariable<int32_t>::Get(#key, value); }
#define OUTPOST_DVR_DEFINE_D(key, value) \
    double DVR::key() { return DynamicVariable<double>::Get(#key, value); }
#define OUTPOST_DVR_DEFINE_S(key, value) \
    std::string DVR::key() { return DynamicVariable<std::string>::Get(#key, std::string(value)); }
OUTPOST_DVR_TABLE(OUTPOST_DVR_DEFINE_B, OUTPOST_DVR_DEFINE_I, OUTPOST_DVR_DEFINE_D, OUTPOST_DVR_DEFINE_S)
#undef OUTPOST_DVR_DEFINE_B
#undef OUTPOST_DVR_DEFINE_I
#undef OUTPOST_DVR_DEFINE_D
#undef OUTPOST_DVR_DEFINE_S

const std::vector<DVR::Entry>& DVR::Entries() {
#define OUTPOST_DVR_ENTRY_B(key, value) {#key, Kind::Bool, Value(bool{value}), [] { return Value(DVR::key()); }},
#define OUTPOST_DVR_ENTRY_I(key, value) {#key, Kind::Int, Value(int32_t{value}), [] { return Value(DVR::key()); }},
#define OUTPOST_DVR_ENTRY_D(key, value) {#key, Kind::Double, Value(double{value}), [] { return Value(DVR::key()); }},
// Wrapping the text in std::string selects the string alternative; a bare const char* could
// convert to the variant's bool instead.
#define OUTPOST_DVR_ENTRY_S(key, value) \
    {#key, Kind::String, Value(std::string(value)), [] { return Value(DVR::key()); }},
    // Built once, at the first call. The defaults are fixed from then on, but read() still asks
    // for the current value.
    static const std::vector<Entry> entries{
        OUTPOST_DVR_TABLE(OUTPOST_DVR_ENTRY_B, OUTPOST_DVR_ENTRY_I, OUTPOST_DVR_ENTRY_D, OUTPOST_DVR_ENTRY_S)};
#undef OUTPOST_DVR_ENTRY_B
#undef OUTPOST_DVR_ENTRY_I
#undef OUTPOST_DVR_ENTRY_D
#undef OUTPOST_DVR_ENTRY_S
    return entries;
}

bool DVR::IsLeftToTheCatalogue(std::string_view _Key) { return _Key == "APPHARBR_SDK"; }
