/*
 * Counts each content error in an atomic, so threads may report at the same time, and logs it
 * through Debug.
 */
#include "engine/ContentLog.h"

#include <atomic>

#include "engine/Debug.h"

namespace engine {
namespace {
std::atomic<int32_t> g_errors{0};
}

void ContentLog::Error(std::string_view message) {
    ++g_errors;
    Debug::LogError(message);
}

int32_t ContentLog::ErrorCount() { return g_errors.load(); }

void ContentLog::ResetErrorCount() { g_errors = 0; }

}  // namespace engine
