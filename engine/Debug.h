#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogType { Log, Warning, Error };

const char* ToString(LogType type);

// A destination for engine log lines. Write may be called from any thread.
class ILogSink {
public:
    virtual ~ILogSink() = default;
    virtual void Write(LogType type, std::string_view message) = 0;
};

// The engine console. Lines go to every installed sink and, unless turned off, to stderr.
class Debug {
public:
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void Write(LogType type, std::string_view message);

    static void AddSink(std::shared_ptr<ILogSink> sink);
    static void RemoveSink(const std::shared_ptr<ILogSink>& sink);
    static void SetConsoleEnabled(bool enabled);
    static bool ConsoleEnabled();
};

struct LogEntry {
    LogType type;
    std::string message;
};

// Keeps every line it is given; installed for the lifetime of the object.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> Entries() const;
    // Lines of the given type, in order.
    std::vector<std::string> Lines(LogType type) const;
    // Number of lines (of any type) that contain the text.
    size_t Count(std::string_view text) const;
    size_t Count(LogType type, std::string_view text) const;
    bool Contains(std::string_view text) const { return Count(text) > 0; }
    void Clear();

private:
    class Sink;
    std::shared_ptr<Sink> m_sink;
};

}  // namespace engine
