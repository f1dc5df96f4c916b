/*
 * Collects log entries in arrival order behind a mutex and hands out copies, so a test can go
 * through the results while other threads still log. Messages and Count filter the same list by
 * exact level.
 */
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "sdk/foundation/Logging/ILogger.h"

namespace Nuvio::Sdk::Testing {

// Keeps every entry it is given (any thread), for exact-text assertions.
class RecordingLogger final : public Logging::ILogger {
public:
    struct Entry {
        Logging::LogLevel level;
        std::string message;
        std::string exception;  // the exception's text, "" for none
    };

    // The third argument is not kept. The message is copied into a string because a string_view
    // doesn't own its text.
    void Log(Logging::LogLevel level, std::string_view message, std::string_view,
             std::exception_ptr exception) override {
        std::lock_guard lock(m_mutex);
        m_entries.push_back({level, std::string(message), Logging::ExceptionText(exception)});
    }

    std::vector<Entry> Entries() const {
        std::lock_guard lock(m_mutex);
        return m_entries;
    }
    std::vector<std::string> Messages(Logging::LogLevel level) const {
        std::lock_guard lock(m_mutex);
        std::vector<std::string> out;
        for (const auto& e : m_entries)
            if (e.level == level) out.push_back(e.message);
        return out;
    }
    // Matches text anywhere in the message, case-sensitively, and counts an entry once however
    // often the text occurs in it.
    size_t Count(Logging::LogLevel level, std::string_view text) const {
        std::lock_guard lock(m_mutex);
        size_t n = 0;
        for (const auto& e : m_entries)
            if (e.level == level && e.message.find(text) != std::string::npos) ++n;
        return n;
    }
    void Clear() {
        std::lock_guard lock(m_mutex);
        m_entries.clear();
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries;
};

}  // namespace Nuvio::Sdk::Testing
