/*
 * These tests check which of several registered classes serves an interface, and how often each
 * class is constructed. Registration happens once per process, while each test resets the provider
 * and the construction counters. A lookup goes from the interface to a registered provider class,
 * whose GetService makes the object that names its origin.
 */
#include <gtest/gtest.h>

#include <limits>

#include "sdk/foundation/Services/CrossModuleServiceProvider.h"

using namespace Nuvio::Sdk;
using Foundation::ReflectionUtility;

namespace ServiceFixture {

struct IRewarded {
    virtual ~IRewarded() = default;
    virtual std::string Who() const = 0;
};
struct IBanner {
    virtual ~IBanner() = default;
    virtual std::string Who() const = 0;
};
// The single Who overrides the function of both interfaces, so one object type can be returned for
// either service.
struct Named : IRewarded, IBanner {
    explicit Named(std::string n) : name(std::move(n)) {}
    std::string Who() const override { return name; }
    std::string name;
};

// One class can serve two services through one adapter per service.
struct RewardedSide : IServiceProvider<IRewarded> {
    std::shared_ptr<IRewarded> GetService() override { return std::make_shared<Named>(Name()); }
    virtual std::string Name() const = 0;
};
struct BannerSide : IServiceProvider<IBanner> {
    std::shared_ptr<IBanner> GetService() override { return std::make_shared<Named>(BannerName()); }
    virtual std::string BannerName() const = 0;
};

// Each side asks a differently named function for its text, because one shared Name could not tell
// the two services apart. The counter covers provider objects, not the services they make.
struct RealAds : RewardedSide, BannerSide {
    RealAds() { ++created; }
    static inline int created = 0;
    std::string Name() const override { return "real"; }
    std::string BannerName() const override { return "real banner"; }
};
struct DummyAds : RewardedSide {
    std::string Name() const override { return "dummy"; }
};
struct BrokenAds : RewardedSide {
    BrokenAds() {
        // Counted before the throw, so an attempt is recorded although no object ever comes into
        // being.
        ++attempts;
        throw std::runtime_error("cannot start");
    }
    static inline int attempts = 0;
    std::string Name() const override { return "broken"; }
};

// Called before each test, but the flag lets just the first call register. The order matters:
// RealAds comes before DummyAds and therefore wins when their priorities are equal.
void RegisterOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    using R = ReflectionUtility;
    R::Register<RealAds>("Fixture.Services.RealAds")
        .Implements<IServiceProvider<IRewarded>>()
        .Implements<IServiceProvider<IBanner>>();
    R::Register<DummyAds>("Fixture.Services.DummyAds").Implements<IServiceProvider<IRewarded>>();
    R::Register<BrokenAds>("Fixture.Services.BrokenAds").Implements<IServiceProvider<IRewarded>>();
}

}  // namespace ServiceFixture

using namespace ServiceFixture;

class CrossModuleServiceProviderTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterOnce();
        // A provider kept from an earlier test would not be constructed again, and the count of
        // one expected below would then read zero.
        CrossModuleServiceProvider::Reset();
        RealAds::created = 0;
        BrokenAds::attempts = 0;
    }
    void TearDown() override { CrossModuleServiceProvider::Reset(); }
};

TEST_F(CrossModuleServiceProviderTest, HighestPriorityWinsAndTiesGoToTheFirstRegistered) {
    EXPECT_EQ(CrossModuleServiceProvider::GetService<IRewarded>()->Who(), "real");
    // The priority is changed after the service was already asked for, and the next lookup follows
    // it. The highest value puts DummyAds ahead, and the lowest puts it behind RealAds again.
    CrossModuleServiceProvider::SetPriority("Fixture.Services.DummyAds", std::numeric_limits<int32_t>::max());
    EXPECT_EQ(CrossModuleServiceProvider::GetService<IRewarded>()->Who(), "dummy");
    CrossModuleServiceProvider::SetPriority("Fixture.Services.DummyAds", std::numeric_limits<int32_t>::min());
    EXPECT_EQ(CrossModuleServiceProvider::GetService<IRewarded>()->Who(), "real");
    // A name that nobody registered has the default priority 0 and is not an error.
    EXPECT_EQ(CrossModuleServiceProvider::GetPriority("Fixture.Services.Unknown"), 0);
}

TEST_F(CrossModuleServiceProviderTest, OneInstancePerClassAcrossServicesAndFailingClassesSkippedOnce) {
    EXPECT_EQ(CrossModuleServiceProvider::GetService<IRewarded>()->Who(), "real");
    EXPECT_EQ(CrossModuleServiceProvider::GetService<IBanner>()->Who(), "real banner");
    EXPECT_EQ(CrossModuleServiceProvider::GetService<IRewarded>()->Who(), "real");
    // Three lookups over two interfaces share one RealAds. BrokenAds is tried once, and its
    // exception neither reaches the caller nor leads to another try on the later lookup.
    EXPECT_EQ(RealAds::created, 1);
    EXPECT_EQ(BrokenAds::attempts, 1);
}

TEST_F(CrossModuleServiceProviderTest, NoProviderGivesNull) {
    // A type local to this test, so no class can have been registered for it.
    struct INothing {};
    EXPECT_EQ(CrossModuleServiceProvider::GetService<INothing>(), nullptr);
}
