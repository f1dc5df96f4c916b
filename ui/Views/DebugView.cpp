/*
 * Connects the debug screen's buttons to a resource cheat and to a shared record of profiler
 * settings, which the start and end handlers fill in and switch off.
 */
#include "ui/Views/DebugView.h"

#include <filesystem>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/MethodRegistry.h"
#include "engine/TypeRegistration.h"
#include "gameplay/player/Player.h"

OUTPOST_REGISTER_COMPONENT(DebugView)
[[maybe_unused]] static const bool s_DebugMethods = [] {
    // The string is the key the handler is registered under; renaming the C++ method does not
    // change it.
    engine::MethodRegistry::Register("OnCheatButton", &DebugView::OnCheatButton);
    engine::MethodRegistry::Register("OnProfilerStart", &DebugView::OnProfilerStart);
    engine::MethodRegistry::Register("OnProfilerEnd", &DebugView::OnProfilerEnd);
    return true;
}();

DebugView::Profiler& DebugView::ProfilerState() {
    // A function-local static is built on the first call and shared from then on, so the settings
    // outlive any one screen.
    static Profiler profiler;
    return profiler;
}

void DebugView::GiveCurrencyCheat() {
    if (Player* player = SingletonMB<Player>::Instance())
        player->GiveCurrencyCheat();
    else
        engine::Debug::LogWarning("[DebugView] No astronaut to give the cheat's resources to");
}

void DebugView::OnCheatButton() { GiveCurrencyCheat(); }

void DebugView::OnProfilerStart() {
    Profiler& profiler = ProfilerState();
    profiler.logFile = (std::filesystem::path(engine::Application::TemporaryCachePath()) / c_ProfilerLogName).string();
    profiler.enableBinaryLog = true;
    profiler.enabled = true;
    profiler.maxUsedMemory = c_ProfilerMaxUsedMemory;
    engine::Debug::Log("[DebugView] Profiler capture to " + profiler.logFile);
}

void DebugView::OnProfilerEnd() {
    Profiler& profiler = ProfilerState();
    // logFile and maxUsedMemory keep their values, so the last capture's settings can still be
    // read.
    profiler.enableBinaryLog = false;
    profiler.enabled = false;
}
