#pragma once

#include <cstdint>
#include <string>

#include "ui/Views/View.h"

// A debug screen: a cheat that gives resources, and the profiler's binary capture.
class DebugView : public View<DebugView> {
public:
    // The profiler's capture file name in the temporary cache folder, and its memory limit.
    static constexpr const char* c_ProfilerLogName = "mylog";
    static constexpr int64_t c_ProfilerMaxUsedMemory = 268435456;

    // What the profiler was asked to do. This build has no profiler of its own: the screen
    // records the settings a capture runs with, for tools and tests.
    struct Profiler {
        std::string logFile;
        bool enableBinaryLog = false;
        bool enabled = false;
        int64_t maxUsedMemory = 0;
    };
    static Profiler& ProfilerState();

    // The resource cheat (also on the settings screen): the astronaut gets 100 of every
    // carried resource that is neither soft nor hard currency.
    static void GiveCurrencyCheat();

    void OnCheatButton();
    void OnProfilerStart();
    void OnProfilerEnd();
};
