/*
 * Checks that a bundle lets several ad monitors act as one, and that a controller does the same
 * for pre-initialization services. The common rule is that a member which throws or returns a
 * failed task is logged and does not keep the others from being called. Tests put the failing
 * member first and then read the counts of the one behind it, which would stay at zero if the
 * failure ended the loop. The recording logger shared by a fixture and its bundle supplies the
 * other half of the evidence.
 */
#include <gtest/gtest.h>

#include "sdk/ads/Monitors/AdMonitorBundles.h"
#include "sdk/ads/Monitors/PreInitialization.h"
#include "support/sdk/AwaitTask.h"
#include "support/sdk/MediationFixture.h"
#include "support/sdk/RecordingLogger.h"

using namespace Nuvio::Sdk;
using namespace Nuvio::Sdk::MediationMax;
using Testing::Await;
using Testing::RecordingLogger;
using Testing::ScriptedMonitor;
using Before = ScriptedMonitor::BeforeFailure;

namespace {

class MonitorBundleTest : public ::testing::Test {
protected:
    void SetUp() override { Foundation::ThreadInfo::Init(); }
    // Converts the scripted monitors to the interface the bundle expects. The new pointers share
    // ownership with a and b, so a test can still script them and read their counts afterwards.
    // Monitor has to be the interface that belongs to Bundle.
    template <class Bundle, class Monitor>
    Bundle Make(std::vector<std::shared_ptr<ScriptedMonitor>> monitors) {
        std::vector<std::shared_ptr<Monitor>> list(monitors.begin(), monitors.end());
        return Bundle(list, m_Logger);
    }
    size_t Errors(const std::string& text) const { return m_Logger->Count(Logging::LogLevel::Error, text); }

    std::shared_ptr<RecordingLogger> m_Logger = std::make_shared<RecordingLogger>();
    std::shared_ptr<ScriptedMonitor> a = std::make_shared<ScriptedMonitor>();
    std::shared_ptr<ScriptedMonitor> b = std::make_shared<ScriptedMonitor>();
};

TEST_F(MonitorBundleTest, AnEmptyBundleAgreesAtOnce) {
    RewardedAdMonitorBundle bundle({}, m_Logger);
    // Completion is checked without awaiting, so an empty bundle has to return tasks that are
    // already finished.
    EXPECT_TRUE(bundle.Initialize().IsCompleted());
    EXPECT_TRUE(bundle.BeforeAdLoadAsync("u").IsCompleted());
    auto verdict = bundle.ValidateAdLoadAsync("u");
    // The verdict is read once the task is known to be complete; an assertion stops the test
    // otherwise.
    ASSERT_TRUE(verdict.IsCompleted());
    EXPECT_TRUE(verdict.Get());
    EXPECT_TRUE(bundle.ValidateAdCanShow("u"));
    bundle.AdLoadConsumed("u");
    EXPECT_TRUE(m_Logger->Entries().empty());
}

TEST_F(MonitorBundleTest, EveryMonitorIsAskedAndOneRefusalDecides) {
    // The first monitor refuses while the second agrees. The counts of b show that the bundle does
    // not stop at the refusal, so monitors with side effects can rely on being asked.
    a->m_LoadVerdict = false;
    a->m_ShowVerdict = false;
    auto bundle = Make<InterstitialAdMonitorBundle, IInterstitialAdMonitor>({a, b});
    EXPECT_FALSE(Await(bundle.ValidateAdLoadAsync("u")));
    EXPECT_FALSE(bundle.ValidateAdCanShow("u"));
    EXPECT_EQ(b->Count("ValidateAdLoadAsync u"), 1u);
    EXPECT_EQ(b->Count("ValidateAdCanShow u"), 1u);
}

TEST_F(MonitorBundleTest, AFailingMonitorIsLoggedAndCountsAsAgreement) {
    // Covers three calls of one monitor. Because b agrees, the positive verdicts below show that
    // the failure of a was not taken as a refusal, and the log text names the interface and method
    // that failed.
    a->m_ThrowOnCanShow = true;
    a->m_FailValidate = true;
    a->m_ThrowOnInitialize = true;
    auto bundle = Make<RewardedAdMonitorBundle, IRewardedAdMonitor>({a, b});
    Await(bundle.Initialize());
    EXPECT_EQ(b->Count("Initialize"), 1u);
    EXPECT_EQ(Errors("Exception while calling IRewardedAdMonitor.Initialize"), 1u);
    EXPECT_TRUE(bundle.ValidateAdCanShow("u"));
    EXPECT_EQ(Errors("Exception while calling IRewardedAdMonitor.ValidateAdCanShow"), 1u);
    EXPECT_TRUE(Await(bundle.ValidateAdLoadAsync("u")));
    EXPECT_EQ(Errors("Exception while calling IRewardedAdMonitor.ValidateAdLoadAsync"), 1u);
}

// The bundle logs once per call, not once per monitor: two failed tasks still give one entry. The
// cases cover a throw, failed tasks and a mix of both, since the two kinds of failure reach the
// bundle in different ways.
TEST_F(MonitorBundleTest, BeforeLoadFailuresGiveOneEntryAndEveryMonitorStillRuns) {
    struct Case {
        Before first, second;
        size_t errors;
    };
    const Case cases[] = {{Before::Throw, Before::None, 1},
                          {Before::FailedTask, Before::FailedTask, 1},
                          {Before::Throw, Before::FailedTask, 1},
                          {Before::None, Before::None, 0}};
    for (const auto& c : cases) {
        m_Logger->Clear();
        // New monitors and a cleared log for each case, so the expected counts do not add up
        // across the loop. They are replaced before Make, which copies the pointers into the
        // bundle.
        a = std::make_shared<ScriptedMonitor>();
        b = std::make_shared<ScriptedMonitor>();
        a->m_BeforeFailure = c.first;
        b->m_BeforeFailure = c.second;
        auto bundle = Make<BannerAdMonitorBundle, IBannerAdMonitor>({a, b});
        auto task = bundle.BeforeAdLoadAsync("u", Ads::BannerStyle());
        ASSERT_TRUE(task.IsCompletedSuccessfully());
        EXPECT_EQ(b->Count("BeforeAdLoadAsync u"), 1u);
        EXPECT_EQ(Errors("Error while calling IBannerAdMonitor.BeforeAdLoadAsync"), c.errors);
        // Together with the check above, this rules out further entries with another text or
        // level.
        EXPECT_EQ(m_Logger->Entries().size(), c.errors);
    }
}

TEST_F(MonitorBundleTest, AThrowingConsumedLeavesTheOthersCalled) {
    class Throwing final : public IRewardedAdMonitor {
    public:
        // Fails by throwing directly, as this call returns no task. It stands before b in the
        // bundle, so b is reached just when the exception is caught per monitor.
        void AdLoadConsumed(const std::string&) override { throw std::runtime_error("x"); }
    };
    RewardedAdMonitorBundle bundle({std::make_shared<Throwing>(), b}, m_Logger);
    bundle.AdLoadConsumed("u");
    EXPECT_EQ(b->Count("AdLoadConsumed u"), 1u);
    EXPECT_EQ(Errors("Exception while calling IRewardedAdMonitor.AdLoadConsumed"), 1u);
}

// A service that either succeeds or fails in everything it does. It counts a call before failing,
// so the counters include failed ones, and it sets the name that the controller puts in its log
// entries.
class Service final : public RavuvEvora::Orbix::AppLovinPreInitializationService {
public:
    Service(std::string name, bool fails) : m_Fails(fails) { _serviceName = std::move(name); }
    void BeforeInitialization() override {
        ++m_Initializations;
        if (m_Fails) throw std::runtime_error("init");
    }
    platform::Task<void> BeforeBannerLoad(const std::string&) override { return Run(); }
    platform::Task<void> BeforeInterstitialLoad(const std::string&) override { return Run(); }
    platform::Task<void> BeforeRewardedVideoLoad(const std::string&) override { return Run(); }
    int m_Initializations = 0;
    int m_Loads = 0;

private:
    // Reports the failure through the returned task, while BeforeInitialization throws. The
    // controller has to handle both.
    platform::Task<void> Run() {
        ++m_Loads;
        if (m_Fails) return platform::Task<void>::FromException(std::make_exception_ptr(std::runtime_error("load")));
        return platform::Task<void>::CompletedTask();
    }
    bool m_Fails;
};

TEST_F(MonitorBundleTest, PreInitializationServicesRunInOrderAndAFailureNamesTheService) {
    auto broken = std::make_shared<Service>("Broken", true);
    auto fine = std::make_shared<Service>("Fine", false);
    // The broken service goes first, so the counts of the other one show that the controller
    // carried on.
    PreInitializationController controller({broken, fine}, m_Logger);
    controller.BeforeInitialization();
    EXPECT_EQ(fine->m_Initializations, 1);
    EXPECT_EQ(Errors("Exception while executing BeforeInitialization for service Broken"), 1u);
    Await(controller.BeforeInterstitialAdLoad("u"));
    Await(controller.BeforeRewardedVideoAdLoad("u"));
    Await(controller.BeforeBannerAdLoad("u"));
    // One call for each of the three formats. The awaits above return normally although the broken
    // service failed each time.
    EXPECT_EQ(fine->m_Loads, 3);
    EXPECT_EQ(Errors("Exception while executing preloading Interstitial ad with pre-initialization service Broken"), 1u);
    EXPECT_EQ(Errors("Exception while executing preloading Rewarded Video ad with pre-initialization service Broken"),
              1u);
    EXPECT_EQ(Errors("Exception while executing preloading Banner ad with pre-initialization service Broken"), 1u);
}

TEST_F(MonitorBundleTest, ThePreInitializationMonitorWithoutServicesCompletesEverythingAtOnce) {
    auto monitor = std::make_shared<PreInitializationAdMonitor>();
    // The interfaces share method names, so the references decide which one is being asked.
    IRewardedAdMonitor& rewarded = *monitor;
    IInterstitialAdMonitor& interstitial = *monitor;
    IBannerAdMonitor& banner = *monitor;
    EXPECT_TRUE(interstitial.Initialize().IsCompleted());
    EXPECT_TRUE(rewarded.Initialize().IsCompleted());
    EXPECT_TRUE(rewarded.BeforeAdLoadAsync("u").IsCompleted());
    EXPECT_TRUE(interstitial.BeforeAdLoadAsync("u").IsCompleted());
    EXPECT_TRUE(banner.BeforeAdLoadAsync("u", Ads::BannerStyle()).IsCompleted());
    EXPECT_TRUE(interstitial.ValidateAdCanShow("u"));
}

}  // namespace
