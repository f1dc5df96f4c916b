/*
 * Sends each message to stderr, unless that is switched off, and to the registered sinks. One
 * mutex guards the sink list and the console output; sinks are called outside it, from a copy of
 * the list. LogCapture registers such a sink for its own lifetime, and its queries work on
 * snapshots of the recorded entries.
 */
#include "engine/Debug.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace engine {
namespace {

struct Console {
    std::mutex mutex;
    // Shared ownership keeps a sink alive while a Write on another thread still holds it in its
    // copy, even after RemoveSink.
    std::vector<std::shared_ptr<ILogSink>> sinks;
    // Atomic because SetConsoleEnabled changes it without taking the mutex.
    std::atomic<bool> consoleEnabled{true};
};

Console& TheConsole() {
    static Console* console = new Console();  // never destroyed: logging may happen during exit
    return *console;
}

}  // namespace

const char* ToString(LogType type) {
    switch (type) {
        case LogType::Log: return "Log";
        case LogType::Warning: return "Warning";
        case LogType::Error: return "Error";
    }
    // Reached only for a value outside the enumerators, such as one made by a cast.
    return "Log";
}

void Debug::Log(std::string_view message) { Write(LogType::Log, message); }
void Debug::LogWarning(std::string_view message) { Write(LogType::Warning, message); }
void Debug::LogError(std::string_view message) { Write(LogType::Error, message); }

void Debug::Write(LogType type, std::string_view message) {
    Console& console = TheConsole();
    std::vector<std::shared_ptr<ILogSink>> sinks;
    {
        std::lock_guard lock(console.mutex);
        // With a copy, the sinks can run after the lock is released, so a sink may add or remove
        // sinks without deadlocking on this mutex.
        sinks = console.sinks;
        if (console.consoleEnabled.load()) {
            const char* prefix = type == LogType::Error ? "[error] " : type == LogType::Warning ? "[warning] " : "";
            // A string_view need not end in a zero, so its length is passed along; the precision
            // argument of %.*s must be an int.
            std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
        }
    }
    for (auto& sink : sinks) sink->Write(type, message);
}

void Debug::AddSink(std::shared_ptr<ILogSink> sink) {
    std::lock_guard lock(TheConsole().mutex);
    TheConsole().sinks.push_back(std::move(sink));
}

void Debug::RemoveSink(const std::shared_ptr<ILogSink>& sink) {
    std::lock_guard lock(TheConsole().mutex);
    auto& sinks = TheConsole().sinks;
    // Drops every entry with this pointer, so a sink added twice goes in one call; an unknown sink
    // changes nothing.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void Debug::SetConsoleEnabled(bool enabled) { TheConsole().consoleEnabled = enabled; }
bool Debug::ConsoleEnabled() { return TheConsole().consoleEnabled; }

class LogCapture::Sink : public ILogSink {
public:
    void Write(LogType type, std::string_view message) override {
        std::lock_guard lock(mutex);
        // Copies the text, since the view need not outlive the call.
        entries.push_back({type, std::string(message)});
    }
    mutable std::mutex mutex;
    std::vector<LogEntry> entries;
};

LogCapture::LogCapture() : m_sink(std::make_shared<Sink>()) { Debug::AddSink(m_sink); }
LogCapture::~LogCapture() { Debug::RemoveSink(m_sink); }

std::vector<LogEntry> LogCapture::Entries() const {
    std::lock_guard lock(m_sink->mutex);
    return m_sink->entries;
}

std::vector<std::string> LogCapture::Lines(LogType type) const {
    std::vector<std::string> lines;
    // Entries() returns a copy that lives as long as the loop, so the sink's mutex is not held
    // while filtering.
    for (auto& e : Entries())
        if (e.type == type) lines.push_back(e.message);
    return lines;
}

// Counts entries, not occurrences: a message holding the text twice counts once, and an empty text
// matches every entry.
size_t LogCapture::Count(std::string_view text) const {
    size_t n = 0;
    for (auto& e : Entries())
        if (e.message.find(text) != std::string::npos) ++n;
    return n;
}

size_t LogCapture::Count(LogType type, std::string_view text) const {
    size_t n = 0;
    for (auto& e : Entries())
        if (e.type == type && e.message.find(text) != std::string::npos) ++n;
    return n;
}

// The sink stays registered, so later messages are still recorded.
void LogCapture::Clear() {
    std::lock_guard lock(m_sink->mutex);
    m_sink->entries.clear();
}

}  // namespace engine
