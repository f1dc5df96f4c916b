/*
 * Checks two registries with static access: one creates components from a type name, the other
 * runs start-up callbacks grouped by load type. Both report problems through the log, so the tests
 * capture it and compare the error lines.
 */
#include <gtest/gtest.h>

#include "engine/ComponentRegistry.h"
#include "engine/Debug.h"
#include "engine/RuntimeInitialize.h"
#include "support/engine/EngineFixture.h"

using engine::ComponentRegistry;
using engine::GameObject;

namespace {
// Records whether Awake ran, so the test can tell that creation by name starts the component like
// any other.
struct Registered : engine::Behaviour {
    bool m_awake = false;
    void Awake() override { m_awake = true; }
};
struct Impostor : engine::Behaviour {};
}  // namespace

class ComponentTypes : public enginetest::EngineTest {};

TEST_F(ComponentTypes, CreatesRegisteredTypesByNameAndRefusesClashes) {
    engine::LogCapture capture;
    EXPECT_TRUE(ComponentRegistry::Register<Registered>("Test.Registered"));
    EXPECT_TRUE(ComponentRegistry::Register<Registered>("Test.Registered"));  // same type again
    // The name stays with the first type. The error count of 1 also shows that repeating the same
    // registration above is not reported.
    EXPECT_FALSE(ComponentRegistry::Register<Impostor>("Test.Registered"));
    EXPECT_EQ(capture.Count(engine::LogType::Error, "already registered"), 1u);

    GameObject* go = GameObject::Create("Go");
    auto* c = dynamic_cast<Registered*>(ComponentRegistry::Add(go, "Test.Registered"));
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->m_awake);
    EXPECT_EQ(go->GetComponent<Registered>(), c);
    EXPECT_EQ(ComponentRegistry::NameOf(*c), "Test.Registered");
    // An unknown name gives null and an error instead of an exception.
    EXPECT_EQ(ComponentRegistry::Add(go, "Test.Missing"), nullptr);
    EXPECT_EQ(capture.Count(engine::LogType::Error, "Unknown component type 'Test.Missing'"), 1u);
}

TEST(RuntimeInitialize, RunsCallbacksOfOneKindInOrderAndSurvivesAFailure) {
    using engine::RuntimeInitialize;
    using engine::RuntimeInitializeLoadType;
    std::vector<std::string> calls;
    // Callbacks are kept between tests, so leftovers must go before this one counts its own.
    RuntimeInitialize::Clear();
    // Registered first but for another load type, so it must not appear in the calls.
    RuntimeInitialize::Register(RuntimeInitializeLoadType::AfterSceneLoad, "after", [&] { calls.push_back("after"); });
    RuntimeInitialize::Register(RuntimeInitializeLoadType::BeforeSceneLoad, "one", [&] { calls.push_back("one"); });
    // The failing step stands between two good ones: "two" can only be recorded if the exception
    // is caught per callback.
    RuntimeInitialize::Register(RuntimeInitializeLoadType::BeforeSceneLoad, "bad",
                                [] { throw std::runtime_error("no catalogue"); });
    RuntimeInitialize::Register(RuntimeInitializeLoadType::BeforeSceneLoad, "two", [&] { calls.push_back("two"); });
    engine::LogCapture capture;
    RuntimeInitialize::Run(RuntimeInitializeLoadType::BeforeSceneLoad);
    EXPECT_EQ(calls, (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(capture.Lines(engine::LogType::Error),
              (std::vector<std::string>{"Start-up step 'bad' failed: no catalogue"}));
    // The callbacks refer to the local vector and must be gone before it is destroyed.
    RuntimeInitialize::Clear();
}
