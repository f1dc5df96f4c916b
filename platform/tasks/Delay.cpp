/*
 * Builds a delay task from a completion source raced by a clock timer and a cancellation callback;
 * whichever sets the outcome first wins, and the other's attempt is ignored.
 */
#include "platform/tasks/Delay.h"

#include <mutex>

namespace platform {

namespace {

struct DelayOperation {
    TaskCompletionSource<void> completion;
    std::shared_ptr<IClock> clock;
    IClock::TimerId timer = 0;
    std::mutex mutex;
    CancellationRegistration registration;
};

}  // namespace

Task<void> Delay(Duration delay, CancellationToken cancellation, std::shared_ptr<IClock> clock) {
    if (cancellation.IsCancellationRequested()) return Task<void>::FromCanceled();
    if (delay <= Duration::zero()) return Task<void>::CompletedTask();

    auto op = std::make_shared<DelayOperation>();
    op->clock = clock ? std::move(clock) : IClock::Default();
    Task<void> task = op->completion.GetTask();

    // The pending timer owns the operation; the cancellation callback only points at it.
    std::weak_ptr<DelayOperation> weak = op;
    // Holds back a timer firing on another thread until the registration below is stored, so the
    // firing finds it and can dispose it.
    std::lock_guard lock(op->mutex);
    op->timer = op->clock->ScheduleAfter(delay, [op] {
        CancellationRegistration registration;
        {
            std::lock_guard inner(op->mutex);
            registration = std::move(op->registration);
        }
        op->completion.TrySetResult();
        registration.Dispose();
    });
    if (cancellation.CanBeCanceled()) {
        op->registration = cancellation.Register([weak] {
            auto alive = weak.lock();
            if (!alive) return;
            // The id was stored before Register, so it is valid here even when Register runs this
            // inline for a token canceled meanwhile.
            alive->clock->Cancel(alive->timer);
            alive->completion.TrySetCanceled();
        });
    }
    return task;
}

}  // namespace platform
