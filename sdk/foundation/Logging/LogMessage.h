#pragma once

#include <chrono>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "sdk/foundation/Logging/ILogger.h"

namespace Nuvio::Sdk::Logging {

// One log entry as the logging system hands it to its outputs.
struct LogMessage {
    std::string Message;
    LogLevel Level = LogLevel::Info;
    // A captured stack trace; none when the entry has none.
    std::optional<std::string> StackTrace;
    // The logger's category first.
    std::vector<std::string> SourceCategories;
    // The name of the scene object the entry is about; empty for none.
    std::string Context;
    std::exception_ptr Exception;
    // True when a logging filter rejected the entry; only outputs that consume
    // discarded entries ever see such an entry.
    bool IsDiscarded = false;
    // UTC time of creation.
    std::chrono::system_clock::time_point Timestamp;
};

}  // namespace Nuvio::Sdk::Logging
