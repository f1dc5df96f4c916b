/*
 * Logs a failed task's exception as one console error, rethrowing it locally to reach its message.
 */
#include "platform/tasks/Task.h"

#include "engine/Debug.h"

namespace platform::detail {

void ReportForgottenFailure(const std::exception_ptr& error, const std::string& what) {
    // Kept for exceptions not derived from std::exception.
    std::string reason = "unknown exception";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        reason = e.what();
    } catch (...) {
    }
    engine::Debug::LogError("Unobserved failure in " + what + ": " + reason);
}

}  // namespace platform::detail
