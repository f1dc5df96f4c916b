#pragma once

#include <memory>

#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/IClock.h"
#include "platform/tasks/Task.h"

namespace platform {

// Completes once `delay` has passed on `clock` (the default clock when null); canceled
// (TaskCanceledException) when `cancellation` is requested first. A delay of zero or less
// completes at once.
Task<void> Delay(Duration delay, CancellationToken cancellation = {}, std::shared_ptr<IClock> clock = nullptr);

}  // namespace platform
