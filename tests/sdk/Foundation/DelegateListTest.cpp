/*
 * Checks how delegates compare and how a delegate list adds, removes and invokes them. Handlers
 * append numbers to a vector owned by the test, so comparing that vector shows both which handlers
 * ran and in what order. The removal and failure cases depend on where a handler stands in the
 * list, so the order of the Add calls is part of each check.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Debug.h"
#include "sdk/foundation/Delegates/DelegateList.h"

using Nuvio::Sdk::Foundation::Delegate;
using Nuvio::Sdk::Foundation::DelegateList;

namespace {

struct Listener {
    std::vector<int>* calls;
    int id;
    // Packs listener and value into one number: id 1 with value 5 gives 105, id 2 with value 1
    // gives 201.
    void OnValue(int v) { calls->push_back(id * 100 + v); }
    void Other(int v) { calls->push_back(-v); }
};

// A free function has no object to carry its target, so a test must point this at a live vector
// before FreeHandler runs; the handler dereferences it unchecked.
std::vector<int>* g_freeCalls = nullptr;
void FreeHandler(int v) { g_freeCalls->push_back(1000 + v); }

}  // namespace

TEST(Delegate, IdentityIsTheObjectAndMethodTheFunctionOrTheWrappedCallable) {
    std::vector<int> calls;
    Listener a{&calls, 1}, b{&calls, 2};
    // Copies of one wrapped callable stay equal (case 4), while two wrappers built from the same
    // lambda text do not (case 5).
    auto lambda = Delegate<int>([](int) {});
    struct Case {
        Delegate<int> x, y;
        bool equal;
    } cases[] = {
        {{&a, &Listener::OnValue}, {&a, &Listener::OnValue}, true},
        {{&a, &Listener::OnValue}, {&b, &Listener::OnValue}, false},
        {{&a, &Listener::OnValue}, {&a, &Listener::Other}, false},
        {{&FreeHandler}, {&FreeHandler}, true},
        {lambda, lambda, true},
        {Delegate<int>([](int) {}), Delegate<int>([](int) {}), false},
        {{}, {}, true},
        {{}, {&a, &Listener::OnValue}, false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].x == cases[i].y, cases[i].equal) << "case " << i;
}

TEST(DelegateList, AddUniqueIgnoresASecondAddWhileAddKeepsBoth) {
    std::vector<int> calls;
    Listener a{&calls, 1};
    DelegateList<int> unique("Unique", "Test");
    EXPECT_TRUE(unique.AddUnique(&a, &Listener::OnValue));
    EXPECT_FALSE(unique.AddUnique(&a, &Listener::OnValue));
    unique.Invoke(5);
    EXPECT_EQ(calls, std::vector<int>{105});

    calls.clear();
    DelegateList<int> plain("Plain", "Test");
    plain.Add(&a, &Listener::OnValue);
    plain.Add(&a, &Listener::OnValue);
    plain.Invoke(5);
    EXPECT_EQ(calls, (std::vector<int>{105, 105}));
    EXPECT_TRUE(plain.Remove(&a, &Listener::OnValue));
    EXPECT_EQ(plain.Count(), 1u);
}

TEST(DelegateList, RemoveTakesTheLastOccurrenceAndKeepsOrder) {
    std::vector<int> calls;
    g_freeCalls = &calls;
    Listener a{&calls, 1}, b{&calls, 2};
    DelegateList<int> list("L", "Test");
    list.Add(&a, &Listener::OnValue);
    list.Add(&FreeHandler);
    list.Add(&b, &Listener::OnValue);
    list.Add(&FreeHandler);
    // The list holds a, free, b, free. Dropping the last one leaves 101, 1001, 201; dropping the
    // first would give 101, 201, 1001.
    list.Remove(&FreeHandler);
    list.Invoke(1);
    EXPECT_EQ(calls, (std::vector<int>{101, 1001, 201}));
}

TEST(DelegateList, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
    std::vector<int> calls;
    Listener a{&calls, 1};
    DelegateList<int> list("onSomething", "Test");
    list.Add([](int) { throw std::runtime_error("handler broke"); });
    list.Add(&a, &Listener::OnValue);
    engine::LogCapture capture;
    // The throwing handler stands first, so 103 in the vector proves that the loop went on past
    // it.
    EXPECT_NO_THROW(list.Invoke(3));
    EXPECT_EQ(calls, std::vector<int>{103});
    EXPECT_EQ(capture.Lines(engine::LogType::Error),
              std::vector<std::string>{"Error invoking onSomething event\nhandler broke"});
}

TEST(DelegateList, AHandlerRemovedDuringTheRaiseIsSkipped) {
    std::vector<int> calls;
    Listener b{&calls, 2};
    DelegateList<int> list("L", "Test");
    // b stands after this handler, so its removal has to take effect within the raise already in
    // progress.
    list.Add([&](int) { list.Remove(&b, &Listener::OnValue); });
    list.Add(&b, &Listener::OnValue);
    list.Invoke(1);
    EXPECT_TRUE(calls.empty());
}
