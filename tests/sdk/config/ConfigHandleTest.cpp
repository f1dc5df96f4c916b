/*
 * Tests ConfigHandleSource and its handles without a service, with lambdas in place of the
 * catalogue. A handle takes its first object from the getter given to GetHandle;
 * NotifyConfigChanged later delivers a newer one, which stays pending until UpdateConfig swaps it
 * in. Numbered values show which object a handle holds, and two counters show how often the
 * getters ran.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/Debug.h"
#include "sdk/config/Handles/ConfigHandleSource.h"
#include "support/sdk/config/TestConfigs.h"

using namespace Nuvio::Sdk::Configuration;
using namespace Nuvio::Sdk::Testing;

namespace {

std::shared_ptr<const AlphaConfig> Alpha(int32_t value) {
    auto config = std::make_shared<AlphaConfig>();
    config->Value = value;
    return config;
}

class ConfigHandleTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterTestConfigs(); }

    // A getter of fresh objects with increasing values, counting its calls.
    std::function<std::shared_ptr<const AlphaConfig>()> Fresh() {
        // Increments before use, so the first handle holds 1 and the second 2.
        return [this] { return Alpha(++reads); };
    }
    // Counts when the source calls the getter, not when the lambda is built, so a test can tell
    // that no delivery was fetched. A null config is allowed and stands for a delivery of none.
    std::function<ConfigObject()> Delivering(std::shared_ptr<const AlphaConfig> config) {
        return [this, config] {
            ++deliveries;
            return MakeConfigObject(config);
        };
    }

    ConfigHandleSource source;
    Nuvio::Sdk::Foundation::Type alphaType = ConfigInfo::TypeOf<AlphaConfig>();
    int reads = 0;
    int deliveries = 0;
    engine::LogCapture log;
};

TEST_F(ConfigHandleTest, EachHandleHoldsItsOwnFreshObject) {
    auto first = source.GetHandle<AlphaConfig>(Fresh());
    auto second = source.GetHandle<AlphaConfig>(Fresh());

    EXPECT_EQ(reads, 2);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->Config()->Value, 1);
    EXPECT_EQ(second->Config()->Value, 2);
    EXPECT_TRUE(first->IsUpToDate());
}

TEST_F(ConfigHandleTest, DeliveryIsPendingUntilUpdateConfig) {
    auto handle = source.GetHandle<AlphaConfig>(Fresh());
    int raised = 0;
    auto subscription = handle->UpdateAvailable().Subscribe([&] { ++raised; });

    source.NotifyConfigChanged(alphaType, Delivering(Alpha(10)));
    // Replaces the pending 10 before anyone adopted it. The event is raised for both deliveries,
    // so a listener can run more often than there are objects to adopt.
    source.NotifyConfigChanged(alphaType, Delivering(Alpha(11)));

    EXPECT_EQ(raised, 2);
    EXPECT_FALSE(handle->IsUpToDate());
    EXPECT_EQ(handle->Config()->Value, 1);
    handle->UpdateConfig();
    EXPECT_TRUE(handle->IsUpToDate());
    EXPECT_EQ(handle->Config()->Value, 11);  // only the newest delivery counts
    // With nothing pending, a further call leaves the current object in place.
    handle->UpdateConfig();
    EXPECT_EQ(handle->Config()->Value, 11);
    EXPECT_EQ(raised, 2);
}

TEST_F(ConfigHandleTest, NewestHandleFirstAndAllShareTheDeliveredObject) {
    auto older = source.GetHandle<AlphaConfig>(Fresh());
    auto newer = source.GetHandle<AlphaConfig>(Fresh());
    std::vector<std::string> order;
    auto s1 = older->UpdateAvailable().Subscribe([&] { order.push_back("older"); });
    auto s2 = newer->UpdateAvailable().Subscribe([&] { order.push_back("newer"); });

    source.NotifyConfigChanged(alphaType, Delivering(Alpha(20)));

    // One notification fetches the object once and hands it to both handles, which is why the
    // adopted pointers are equal although the initial objects were separate.
    EXPECT_EQ(deliveries, 1);
    EXPECT_EQ(order, (std::vector<std::string>{"newer", "older"}));
    older->UpdateConfig();
    newer->UpdateConfig();
    EXPECT_EQ(older->Config().get(), newer->Config().get());
}

TEST_F(ConfigHandleTest, ReleasedHandlesAreNotNotifiedAndLeaveTheStoreOnTheNextWalk) {
    auto kept = source.GetHandle<AlphaConfig>(Fresh());
    source.GetHandle<AlphaConfig>(Fresh());  // released at once
    // The store does not keep handles alive, but the entry of a released one stays until a
    // notification walks the list, so the count drops from 2 to 1 only below.
    EXPECT_EQ(source.HandleStore().EntryCount(alphaType), 2u);

    source.NotifyConfigChanged(alphaType, Delivering(Alpha(30)));

    EXPECT_EQ(source.HandleStore().EntryCount(alphaType), 1u);
    EXPECT_FALSE(kept->IsUpToDate());
}

TEST_F(ConfigHandleTest, TheGetterRunsOnlyForTypesThatHadHandles) {
    source.NotifyConfigChanged(alphaType, Delivering(Alpha(1)));
    EXPECT_EQ(deliveries, 0);

    // From here the type has a list, even though its one handle is gone. The next notification
    // therefore runs the getter once with nobody to receive the result.
    source.GetHandle<AlphaConfig>(Fresh());  // expires at once, its list stays
    source.NotifyConfigChanged(alphaType, Delivering(Alpha(1)));
    EXPECT_EQ(deliveries, 1);
}

TEST_F(ConfigHandleTest, ANoneDeliveryBecomesNoneOnAdoption) {
    auto handle = source.GetHandle<AlphaConfig>(Fresh());
    source.NotifyConfigChanged(alphaType, Delivering(nullptr));
    // None is valid pending content, so a null pointer alone cannot mean that nothing is pending.
    EXPECT_NE(handle->Config(), nullptr);
    handle->UpdateConfig();
    EXPECT_EQ(handle->Config(), nullptr);
}

TEST_F(ConfigHandleTest, AnObjectOfAnotherTypeIsRefusedWithAWarning) {
    auto handle = source.GetHandle<AlphaConfig>(Fresh());
    int raised = 0;
    auto subscription = handle->UpdateAvailable().Subscribe([&] { ++raised; });

    // Calls the handle directly, because the source picks handles by type and would not bring a
    // GammaConfig here.
    handle->NotifyConfigChange(MakeConfigObject<GammaConfig>(std::make_shared<GammaConfig>()));

    EXPECT_EQ(raised, 0);
    EXPECT_TRUE(handle->IsUpToDate());
    auto warnings = log.Lines(engine::LogType::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "Failed to notify config change.\nUnable to cast a config object to type "
                           "'Nuvio.Sdk.Testing.AlphaConfig'.");
}

TEST_F(ConfigHandleTest, AThrowingListenerIsLoggedAndTheOthersStillRun) {
    auto handle = source.GetHandle<AlphaConfig>(Fresh());
    int later = 0;
    auto s1 = handle->UpdateAvailable().Subscribe([] { throw std::runtime_error("listener broke"); });
    auto s2 = handle->UpdateAvailable().Subscribe([&] { ++later; });

    EXPECT_NO_THROW(source.NotifyConfigChanged(alphaType, Delivering(Alpha(40))));

    EXPECT_EQ(later, 1);
    // The new object is kept as pending even though a listener threw.
    EXPECT_FALSE(handle->IsUpToDate());
    EXPECT_EQ(log.Count(engine::LogType::Error, "listener broke"), 1u);
}

TEST_F(ConfigHandleTest, AGetterErrorReachesTheCaller) {
    auto handle = source.GetHandle<AlphaConfig>(Fresh());
    // Unlike a listener's exception, one from the getter passes through to the caller. No object
    // was obtained, so the handle keeps its state.
    EXPECT_THROW(source.NotifyConfigChanged(alphaType, [] () -> ConfigObject { throw std::runtime_error("read"); }),
                 std::runtime_error);
    EXPECT_TRUE(handle->IsUpToDate());
}

TEST_F(ConfigHandleTest, BindingTheEventToTheHandleAdoptsEveryUpdate) {
    auto handle = source.GetHandle<AlphaConfig>(Fresh());
    // Works because the new object is already pending when the event is raised; were it stored
    // afterwards, UpdateConfig would find nothing to adopt.
    auto subscription = handle->UpdateAvailable().Subscribe([h = handle.get()] { h->UpdateConfig(); });
    source.NotifyConfigChanged(alphaType, Delivering(Alpha(50)));
    EXPECT_TRUE(handle->IsUpToDate());
    EXPECT_EQ(handle->Config()->Value, 50);
}

}  // namespace
