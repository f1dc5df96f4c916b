/*
 * Checks that an observable value tells its subscribers about real changes only, with an optional
 * first call at subscription and removal by the same object and method.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/foundation/Tarsk/Observable.h"

using RavuvEvora::Tarsk::Observable;

namespace {
struct Watcher {
    std::vector<std::string> seen;
    void OnChanged(std::string v) { seen.push_back(std::move(v)); }
};
}  // namespace

TEST(Observable, SetValueRaisesOnlyOnAChange) {
    Observable<std::string> value("a");
    Watcher w;
    value.Subscribe(&w, &Watcher::OnChanged, false);
    // The result tells whether the value changed, so a caller can detect a repeated value without
    // subscribing.
    EXPECT_FALSE(value.SetValue("a"));
    EXPECT_TRUE(value.SetValue("b"));
    EXPECT_EQ(w.seen, std::vector<std::string>{"b"});
    EXPECT_EQ(static_cast<std::string>(value), "b");
}

TEST(Observable, SubscribeCanNotifyAtOnceAndUnsubscribeStopsTheHandler) {
    Observable<std::string> value("start");
    Watcher w;
    value.Subscribe(&w, &Watcher::OnChanged, true);
    EXPECT_EQ(w.seen, std::vector<std::string>{"start"});
    value.Unsubscribe(&w, &Watcher::OnChanged);
    value.SetValue("later");
    EXPECT_EQ(w.seen.size(), 1u);
    value.Subscribe(nullptr, true);  // ignored
    // Zero covers two things: the watcher was removed by the unsubscribe, and the null handler was
    // neither stored nor called despite the request to notify at once.
    EXPECT_EQ(value.ValueChanged.Count(), 0u);
}
