/*
 * Pins down how an event treats its listeners: the call order, changes made while a raise is under
 * way, and how long a subscription lives compared with its event. Listeners append to a local
 * vector or raise a counter, so the expected values show who ran and in what order. A handle from
 * Subscribe has to be kept, because dropping it ends the listener unless Release was called on it.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/Event.h"

TEST(Event, ListenersRunInSubscriptionOrderAndTheSameTargetTwiceRunsTwice) {
    engine::Event<int> event;
    std::vector<std::string> calls;
    auto handler = [&](int v) { calls.push_back("a" + std::to_string(v)); };
    auto s1 = event.Subscribe(handler);
    auto s2 = event.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
    auto s3 = event.Subscribe(handler);
    event.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "a1"}));
    // Removes only the second registration of handler; the first one, held by s1, still answers
    // the next raise.
    s3.Unsubscribe();
    calls.clear();
    event(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a2", "b2"}));
}

TEST(Event, ListenerThatUnsubscribesItselfOrAnotherDuringTheCall) {
    engine::Event<> event;
    std::vector<int> calls;
    // Declared before the lambdas that capture them by reference, and after the event, so they are
    // destroyed before it.
    engine::Subscription first, second, third;
    first = event.Subscribe([&] {
        calls.push_back(1);
        first.Unsubscribe();   // itself
        third.Unsubscribe();   // one that has not run yet: skipped
    });
    second = event.Subscribe([&] {
        calls.push_back(2);
        (void)event.Subscribe([&] { calls.push_back(4); }).Release();  // added during the call: next raise
    });
    third = event.Subscribe([&] { calls.push_back(3); });
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    calls.clear();
    event.Invoke();
    // The 4 comes from the listener added in the first raise. This raise adds one more, which
    // would first run in a third.
    EXPECT_EQ(calls, (std::vector<int>{2, 4}));
}

TEST(Event, SubscriptionEndsWhenDroppedAndMayOutliveTheEvent) {
    std::optional<engine::Subscription> kept;
    {
        engine::Event<> event;
        int n = 0;
        { auto scoped = event.Subscribe([&] { ++n; }); }
        event.Invoke();
        EXPECT_EQ(n, 0);
        kept = event.Subscribe([&] { ++n; });
        EXPECT_TRUE(kept->Active());
    }
    EXPECT_FALSE(kept->Active());
    kept.reset();  // must not touch the destroyed event
}
