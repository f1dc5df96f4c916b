#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// Thrown by an awaited task or a cancellation check once cancellation was requested.
class OperationCanceledException : public std::runtime_error {
public:
    OperationCanceledException() : std::runtime_error("The operation was canceled.") {}
    explicit OperationCanceledException(const std::string& message) : std::runtime_error(message) {}
};

// The form a canceled task carries.
class TaskCanceledException : public OperationCanceledException {
public:
    TaskCanceledException() : OperationCanceledException("A task was canceled.") {}
    explicit TaskCanceledException(const std::string& message) : OperationCanceledException(message) {}
};

}  // namespace platform
