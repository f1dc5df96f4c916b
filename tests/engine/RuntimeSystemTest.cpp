/*
 * Checks the lifetime of systems that a Runtime creates on demand by type. Members reach the
 * Registry through the current runtime as they are enabled and disabled, and constructors and
 * destructors write to one shared event list. Ending the runtime's scope then shows the order of
 * shutdown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/engine/EngineFixture.h"

namespace {

std::vector<std::string>* g_events = nullptr;

// Stands for a system components register with (physics, navigation).
struct Registry {
    explicit Registry(engine::Runtime&) { g_events->push_back("made"); }
    ~Registry() { g_events->push_back("gone with " + std::to_string(members) + " members"); }
    int members = 0;
};
struct Other {
    explicit Other(engine::Runtime&) {}
    ~Other() { g_events->push_back("other gone"); }
};

struct Member : engine::Behaviour {
    void OnEnable() override { ++engine::Runtime::Current().GetSystem<Registry>().members; }
    void OnDisable() override {
        // Uses FindSystem, which gives null instead of creating the system, so leaving can't bring
        // a new Registry to life.
        if (auto* r = engine::Runtime::Current().FindSystem<Registry>()) --r->members;
        g_events->push_back("member left");
    }
};

}  // namespace

TEST(RuntimeSystems, MadeOnceOnFirstUseAndOutliveEveryObject) {
    std::vector<std::string> events;
    g_events = &events;
    {
        // The inner scope destroys the runtime before the events are compared.
        engine::Runtime runtime;
        EXPECT_EQ(runtime.FindSystem<Registry>(), nullptr);
        engine::GameObject::Create("A")->AddComponent<Member>();
        engine::GameObject::Create("B")->AddComponent<Member>();
        // Made after Registry, so it has to be destroyed before it.
        runtime.GetSystem<Other>();
        EXPECT_EQ(&runtime.GetSystem<Registry>(), runtime.FindSystem<Registry>());
        EXPECT_EQ(runtime.GetSystem<Registry>().members, 2);
    }
    // Components unregister while the runtime shuts down; systems go afterwards, newest first.
    EXPECT_EQ(events, (std::vector<std::string>{"made", "member left", "member left", "other gone",
                                                "gone with 0 members"}));
    // The list is a local variable, so the global pointer must not outlive the test.
    g_events = nullptr;
}
