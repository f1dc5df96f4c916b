#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

namespace Nuvio::Sdk::Logging {

enum class LogLevel : int32_t { Trace = 0, Info = 1000, Warning = 2000, Error = 3000 };

const char* ToString(LogLevel level);

// The text of an exception carried by a log entry ("" when there is none).
std::string ExceptionText(const std::exception_ptr& exception);

// The SDK's per-category logger. Loggers never throw to their caller.
// `context` names the scene object an entry is about (empty for none); no pointer to
// a scene object is kept by a logger.
class ILogger {
public:
    virtual ~ILogger() = default;

    virtual void Log(LogLevel level, std::string_view message, std::string_view context = {},
                     std::exception_ptr exception = nullptr) = 0;

    void LogTrace(std::string_view message) { Log(LogLevel::Trace, message); }
    void LogInfo(std::string_view message) { Log(LogLevel::Info, message); }
    void LogWarning(std::string_view message) { Log(LogLevel::Warning, message); }
    void LogError(std::string_view message) { Log(LogLevel::Error, message); }
    // An error entry carrying only the exception.
    void LogError(std::exception_ptr exception, std::string_view context = {}) {
        Log(LogLevel::Error, {}, context, std::move(exception));
    }
    // An error entry with message and exception.
    void LogError(std::string_view message, std::exception_ptr exception) {
        Log(LogLevel::Error, message, {}, std::move(exception));
    }
};

class ILoggerFactory {
public:
    virtual ~ILoggerFactory() = default;
    virtual std::shared_ptr<ILogger> Create(std::string_view category) = 0;
};

}  // namespace Nuvio::Sdk::Logging
