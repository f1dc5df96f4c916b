#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "sdk/foundation/Logging/LogMessage.h"

namespace Nuvio::Sdk::Logging {

// Thrown by an output from Initialize or Push when it can never work again; the
// logging system then drops it.
class LogOutputUnusableException : public std::runtime_error {
public:
    explicit LogOutputUnusableException(const std::string& message) : std::runtime_error(message) {}
};

// A destination of the logging system (console, exporter, test recorder).
class ILogOutput {
public:
    virtual ~ILogOutput() = default;

    // True when the output also wants the entries that the logging filters rejected.
    virtual bool ConsumesDiscardedLogs() const { return false; }
    // Called once when the logging system starts (or when the output is added later).
    virtual void Initialize() = 0;
    // Called from the logging system's worker thread with the entries gathered since the
    // previous flush, in order.
    virtual void Push(const std::vector<LogMessage>& messages) = 0;
};

}  // namespace Nuvio::Sdk::Logging
