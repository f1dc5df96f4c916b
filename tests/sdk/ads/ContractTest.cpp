/*
 * Checks two helpers that the ad code builds on: raising an event so that one bad handler cannot
 * stop the rest, and a scene component of which at most one lives at a time. The event tests need
 * nothing but a logger. The component tests run in an engine runtime and depend on a static
 * quitting flag, which has to be put back around each of them.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "sdk/ads/Contract/EventSafeInvoker.h"
#include "sdk/ads/Contract/OneSceneObject.h"
#include "support/sdk/RecordingLogger.h"

using namespace Nuvio::Sdk;
using MediationMax::EventSafeInvoker;
using MediationMax::OneSceneObject;
using Testing::RecordingLogger;

namespace {

// The type under test passes itself to the base, which then keeps an instance for this type.
class Keeper final : public OneSceneObject<Keeper> {};

TEST(EventSafeInvokerTest, AnEventWithoutHandlersCallsAndLogsNothing) {
    Ads::AdEvent<int> ev;
    RecordingLogger logger;
    EventSafeInvoker::SafeInvoke(ev, 1, logger);
    EXPECT_TRUE(logger.Entries().empty());
}

TEST(EventSafeInvokerTest, AThrowingHandlerIsLoggedOnceAndDoesNotStarveTheOthers) {
    Ads::AdEvent<int, std::string> ev;
    std::vector<std::string> heard;
    // Added first on purpose: the second handler can only be heard if the exception was caught
    // between the two calls.
    ev.Add(Ads::AdEvent<int, std::string>::Handler([](int, std::string) { throw std::runtime_error("boom"); }));
    ev.Add(Ads::AdEvent<int, std::string>::Handler([&](int n, std::string s) { heard.push_back(s + std::to_string(n)); }));
    RecordingLogger logger;
    // The argument types are spelled out so that the literal converts to the event's std::string.
    EventSafeInvoker::SafeInvoke<int, std::string>(ev, 7, "x", logger);
    EXPECT_EQ(heard, (std::vector<std::string>{"x7"}));
    ASSERT_EQ(logger.Entries().size(), 1u);
    EXPECT_EQ(logger.Entries()[0].level, Logging::LogLevel::Error);
    EXPECT_NE(logger.Entries()[0].exception.find("boom"), std::string::npos);
}

TEST(EventSafeInvokerTest, ARemovedHandlerIsNoLongerCalledAndADiscardingEventKeepsNone) {
    Ads::AdEvent<> ev;
    int calls = 0;
    // Kept in a variable because Remove has to be given the handler that was added.
    Ads::AdEvent<>::Handler handler([&] { ++calls; });
    ev.Add(handler);
    ev.Remove(handler);
    RecordingLogger logger;
    EventSafeInvoker::SafeInvoke(ev, logger);
    EXPECT_EQ(calls, 0);

    // An event built with true drops what is added to it, so Count stays 0 even right after Add.
    Ads::AdEvent<> discarding(true);
    discarding.Add(handler);
    EXPECT_EQ(discarding.Count(), 0u);
}

// The quitting flag sits on the base without a type argument and is shared by the component types,
// so a value left behind would stop later tests from creating an instance.
class OneSceneObjectTest : public ::testing::Test {
protected:
    void SetUp() override { OneSceneObject<>::IsAppQuitting = false; }
    void TearDown() override {
        // The runtime goes first and the flag is cleared last, so nothing that happens during the
        // runtime's end can leave it set.
        m_Runtime.reset();
        OneSceneObject<>::IsAppQuitting = false;
    }
    std::unique_ptr<engine::Runtime> m_Runtime = std::make_unique<engine::Runtime>();
    engine::LogCapture m_Log;
};

// The first call to Instance creates the object; the second returns the same pointer, and the
// search confirms that no other was made.
TEST_F(OneSceneObjectTest, InstanceIsCreatedOnceOnAPersistentObjectNamedAfterTheType) {
    Keeper* first = Keeper::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Keeper::Instance(), first);
    EXPECT_EQ(first->GetGameObject()->Name(), "Keeper");
    EXPECT_TRUE(first->GetGameObject()->IsPersistent());
    EXPECT_EQ(engine::Object::FindObjectsOfType<Keeper>(true).size(), 1u);
}

TEST_F(OneSceneObjectTest, ASecondComponentDestroysItsObjectAndReportsItsPath) {
    Keeper* first = Keeper::Instance();
    auto* root = engine::GameObject::Create("Root");
    auto* child = engine::GameObject::Create("Child", root->GetTransform());
    // Adding the component is enough to trigger the check. The newcomer's whole game object is
    // destroyed, not just the component, and the first instance stays.
    child->AddComponent<Keeper>();
    EXPECT_TRUE(child->IsDestroyed());
    EXPECT_EQ(Keeper::Instance(), first);
    // The scene's name leads the reported path, giving scene, then Root, then Child.
    const std::string scene = root->GetScene()->Name();
    const std::string type = Foundation::TypeName::Of(typeid(Keeper));
    EXPECT_EQ(m_Log.Count("Singleton of type " + type + " already exists. Destroying \"" + scene +
                          "/Root/Child\""),
              1u)
        << "the message names the component's type and the object's path";
}

TEST_F(OneSceneObjectTest, AnObjectUnderAnotherParentBecomesARootThatSurvivesSceneLoads) {
    auto* parent = engine::GameObject::Create("Parent");
    auto* holder = engine::GameObject::Create("Holder", parent->GetTransform());
    // An instance may also be placed by hand. It is adopted by Instance, and its object is
    // detached from the parent, since only a root object can be kept across scene loads.
    auto* keeper = holder->AddComponent<Keeper>();
    EXPECT_EQ(holder->GetTransform()->Parent(), nullptr);
    EXPECT_EQ(Keeper::Instance(), keeper);
    EXPECT_TRUE(holder->IsPersistent());
}

TEST_F(OneSceneObjectTest, AfterTheQuitNothingIsCreated) {
    // Creating an object while the application shuts down would leave it behind, so callers of
    // Instance must expect null from here on.
    OneSceneObject<>::IsAppQuitting = true;
    EXPECT_EQ(Keeper::Instance(), nullptr);
    EXPECT_TRUE(engine::Object::FindObjectsOfType<Keeper>(true).empty());
}

}  // namespace
