/*
 * Exercises the path of a metric from the recorder that the service creates, through label merging
 * and each output's ruleset, to the outputs that receive the event. It also covers what happens
 * when an output fails while registering, recording or initialising: the failure is logged, the
 * other outputs carry on, and an output is dropped if it reports itself unusable or cannot
 * initialise. Recording outputs and a recording logger stand at the far end, so the tests read
 * back events, labels and log lines. The install test replaces the process-wide service and
 * default factory and must clear them again.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "sdk/foundation/Application/ApplicationInfo.h"
#include "sdk/foundation/Metrics/MetricLabel.h"
#include "sdk/foundation/Metrics/MetricsService.h"
#include "sdk/foundation/Metrics/NoMetricsRecorderFactory.h"
#include "support/sdk/RecordingLogger.h"
#include "support/sdk/RecordingMetricsOutput.h"

using namespace Nuvio::Sdk::Metrics;
using Nuvio::Sdk::Logging::LogLevel;
using Nuvio::Sdk::Testing::RecordingLogger;
using Nuvio::Sdk::Testing::RecordingMetricsOutput;
using Failure = RecordingMetricsOutput::Failure;

namespace {

// The service names an output in its log lines by this text. Both outputs of a fixture share it,
// so the log alone cannot tell which one failed.
const std::string c_OutputName = "Nuvio.Sdk.Testing.RecordingMetricsOutput";

// Two outputs let a test break or filter one and use the other to show that it is unaffected. The
// service is declared last because members are initialised in declaration order and its
// initialiser copies the pointers above it.
struct Fixture {
    std::shared_ptr<RecordingMetricsOutput> first = std::make_shared<RecordingMetricsOutput>();
    std::shared_ptr<RecordingMetricsOutput> second = std::make_shared<RecordingMetricsOutput>();
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    MetricsService service{{first, second}, logger};
};

// An output whose initialisation stays pending until released.
class PendingInitOutput : public RecordingMetricsOutput {
public:
    // Returns a task that the test completes by hand through the completion source, which holds
    // the service's initialisation at this output for as long as the test needs.
    platform::Task<void> Initialize() override {
        ++started;
        return completion.GetTask();
    }
    platform::TaskCompletionSource<void> completion;
    int started = 0;
};

}  // namespace

TEST(MetricsService, CreatingARecorderAnnouncesTheMetricToEveryOutput) {
    Fixture f;
    f.service.CreateCounter("sdk.count", "items");
    // Passing MetricLabels{} picks the overload that takes labels instead of a unit, so the metric
    // is announced without a unit.
    f.service.CreateGauge("sdk.gauge", MetricLabels{});
    f.service.CreateGauge("sdk.size", "b");
    for (auto& output : {f.first, f.second}) {
        EXPECT_EQ(output->Counters(), std::vector<Metric>{Metric("sdk.count", "items")});
        EXPECT_EQ(output->Gauges(), (std::vector<Metric>{Metric("sdk.gauge"), Metric("sdk.size", "b")}));
    }
}

TEST(MetricsService, AnnouncementFailuresAreContained) {
    Fixture f;
    f.first->FailRegister(Failure::Unexpected);
    // The failing announcement does not reach the caller: a recorder is still returned, and it is
    // used further down.
    auto recorder = f.service.CreateGauge("a", "s");
    EXPECT_EQ(f.logger->Messages(LogLevel::Error),
              std::vector<std::string>{"Unexpected error while recording metrics recorder creation in " + c_OutputName +
                                       "."});
    EXPECT_EQ(f.service.CurrentOutputs().size(), 2u);  // an unexpected error keeps the output

    // Switches the same output to another kind of failure. This one, unlike the unexpected error
    // above, takes it out of the list.
    f.first->FailRegister(Failure::Unusable);
    f.service.CreateCounter("b", std::nullopt);
    EXPECT_EQ(f.logger->Messages(LogLevel::Warning),
              std::vector<std::string>{"Metrics output " + c_OutputName +
                                       " is now unusable: register failed. Removing it."});
    EXPECT_EQ(f.service.CurrentOutputs(), MetricsService::Outputs{f.second});
    // The recorder was made while both outputs were listed, yet only the second gets the event.
    // Recording therefore goes by the service's current list and not by one captured when the
    // recorder was created.
    recorder->Record(1.0);
    EXPECT_TRUE(f.first->Events().empty());
    EXPECT_EQ(f.second->Events().size(), 1u);
}

TEST(MetricsService, RecordingMergesLabelsAndDispatchesOnTheCallingThread) {
    Fixture f;
    auto gauge = f.service.CreateGauge("sdk.file_cache.total_file_size", "bytes",
                                       {MetricLabel::Make("cache_name", "a"), MetricLabel::Make("kind", "x")});
    // The label given here replaces cache_name=a for this call only. The next Record passes no
    // labels and gets cache_name=a back, while kind=x is present both times.
    gauge->Record(12.5, {MetricLabel::Make("cache_name", "b")});
    gauge->Record(3.0);
    for (auto& output : {f.first, f.second}) {
        // The events are read right after Record with no waiting, which works only because
        // delivery finishes before Record returns.
        auto events = output->Events();
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0].Metric(), Metric("sdk.file_cache.total_file_size", "bytes"));
        EXPECT_EQ(events[0].Value(), 12.5);
        EXPECT_EQ(RecordingMetricsOutput::LabelTexts(events[0]), (std::vector<std::string>{"cache_name=b", "kind=x"}));
        EXPECT_EQ(RecordingMetricsOutput::LabelTexts(events[1]), (std::vector<std::string>{"cache_name=a", "kind=x"}));
        // The timestamp is taken by the service, so the test can only bound it; a minute leaves
        // room for a slow machine.
        auto age = std::chrono::system_clock::now() - events[0].RecordTimeUtc();
        EXPECT_LT(age, std::chrono::minutes(1));
    }
    EXPECT_TRUE(f.first->GlobalLabelUpdates().empty());  // global labels are the outputs' business
}

TEST(MetricsService, EachOutputsRulesetFiltersOnlyThatOutput) {
    Fixture f;
    auto ruleset = std::make_shared<FilterRuleset>();
    MetricFilteringRule sdk;
    sdk.MetricBaseName = "sdk";
    sdk.FilteringRule.Allowed = true;
    // Allowed is not set here and keeps its default, which forbids. The longer name sdk.http thus
    // blocks the response time event, while the file cache event falls under "sdk" and passes.
    MetricFilteringRule http;
    http.MetricBaseName = "sdk.http";
    ruleset->MetricFilteringRules = {sdk, http};
    f.first->SetRuleset(ruleset);
    f.service.CreateGauge("sdk.http.response_time", "s")->Record(1);
    f.service.CreateGauge("sdk.file_cache.total_file_count", MetricLabels{})->Record(2);
    ASSERT_EQ(f.first->Events().size(), 1u);
    EXPECT_EQ(f.first->Events()[0].Metric().Name(), "sdk.file_cache.total_file_count");
    // The second output has no ruleset, and a missing ruleset blocks nothing, so it receives both
    // events.
    EXPECT_EQ(f.second->Events().size(), 2u);
}

TEST(MetricsService, RecordFailuresAreLoggedAndTheOtherOutputsStillReceive) {
    struct Case {
        Failure failure;
        LogLevel level;
        std::string message;
        size_t outputsLeft;
    } cases[] = {
        {Failure::IllFormed, LogLevel::Warning,
         "Ill formed event according to output " + c_OutputName + ": record failed.", 2},
        {Failure::Unexpected, LogLevel::Error, "Unexpected error while pushing metric event in " + c_OutputName + ".",
         2},
        {Failure::Unusable, LogLevel::Warning,
         "Metrics output " + c_OutputName + " is now unusable: record failed. Removing it.", 1},
    };
    for (const auto& c : cases) {
        // A fresh fixture for each case keeps log lines and removed outputs from carrying over
        // into the next one.
        Fixture f;
        f.first->FailRecord(c.failure);
        auto recorder = f.service.CreateCounter("sdk.c", std::nullopt);
        recorder->Record(1);
        recorder->Record(2);
        EXPECT_EQ(f.second->Events().size(), 2u);
        EXPECT_EQ(f.service.CurrentOutputs().size(), c.outputsLeft);
        // An unusable output is removed during the first Record and so logs once. The other
        // failures leave it in the list, and it fails and logs again on the second Record.
        size_t expectedLines = c.failure == Failure::Unusable ? 1 : 2;
        EXPECT_EQ(f.logger->Messages(c.level), std::vector<std::string>(expectedLines, c.message));
        // The recording output notes the event even when it then fails, so this counts delivery
        // attempts: one before removal, or two when it stays.
        EXPECT_EQ(f.first->Events().size(), c.failure == Failure::Unusable ? 1u : 2u);
    }
}

TEST(MetricsService, InitializeRunsOutputsOneAfterAnotherAndDropsFailingOnes) {
    // The pending output comes first on purpose: while it waits, the ones behind it must not have
    // been started.
    auto pending = std::make_shared<PendingInitOutput>();
    auto failing = std::make_shared<RecordingMetricsOutput>();
    auto unusable = std::make_shared<RecordingMetricsOutput>();
    auto fine = std::make_shared<RecordingMetricsOutput>();
    failing->FailInitialize(Failure::Unexpected);
    unusable->FailInitialize(Failure::Unusable);
    auto logger = std::make_shared<RecordingLogger>();
    MetricsService service({pending, failing, unusable, fine}, logger);

    // Initialize runs on this thread up to the first task that is not complete, so the first
    // output has already been started when the call returns.
    auto task = service.Initialize();
    EXPECT_EQ(pending->started, 1);
    EXPECT_EQ(failing->InitializeCalls(), 0);  // waits for the first output
    EXPECT_FALSE(task.IsCompleted());
    // Completing the source runs the rest of the initialisation within this call, which is why the
    // task can be checked on the next line without waiting.
    pending->completion.TrySetResult();
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(fine->InitializeCalls(), 1);
    // Both failing outputs are gone, whatever the kind of failure, and the remaining two keep
    // their order. During registering and recording an unexpected error would have left the output
    // in place.
    EXPECT_EQ(service.CurrentOutputs(), (MetricsService::Outputs{pending, fine}));
    EXPECT_EQ(logger->Messages(LogLevel::Error),
              std::vector<std::string>{"Unexpected error while initializing " + c_OutputName +
                                       " metric output, removing it from the list."});
    EXPECT_EQ(logger->Messages(LogLevel::Warning),
              std::vector<std::string>{"Metrics output " + c_OutputName +
                                       " is now unusable: init failed. Removing it."});
}

TEST(MetricsService, GlobalLabelsReplaceByNameAndEveryOutputGetsACopy) {
    Fixture f;
    f.service.AddOrUpdateGlobalLabels({MetricLabel::Make("app", "one"), MetricLabel::Make("platform", "linux")});
    // Updating a name removes the old entry and appends the new one, so app moves from the first
    // place to the last. Labels not mentioned in the update, here platform, are kept.
    f.service.AddOrUpdateGlobalLabels({MetricLabel::Make("app", "two")});
    EXPECT_EQ(RecordingMetricsOutput::LabelTexts(f.service.GlobalLabels()),
              (std::vector<std::string>{"platform=linux", "app=two"}));
    for (auto& output : {f.first, f.second}) {
        // Each update carries the whole merged list and not just the changed labels. The first one
        // still reads app=one after the second call, so what was delivered earlier must not change
        // with later updates.
        auto updates = output->GlobalLabelUpdates();
        ASSERT_EQ(updates.size(), 2u);
        EXPECT_EQ(RecordingMetricsOutput::LabelTexts(updates[0]),
                  (std::vector<std::string>{"app=one", "platform=linux"}));
        EXPECT_EQ(RecordingMetricsOutput::LabelTexts(updates[1]),
                  (std::vector<std::string>{"platform=linux", "app=two"}));
    }
}

TEST(MetricsService, KeepsItsOwnCopyOfTheOutputList) {
    auto output = std::make_shared<RecordingMetricsOutput>();
    MetricsService::Outputs list{output};
    MetricsService service(list, std::make_shared<RecordingLogger>());
    // Emptying the caller's list must not take the output away from the service.
    list.clear();
    service.CreateGauge("g", MetricLabels{})->Record(1);
    EXPECT_EQ(output->Events().size(), 1u);
}

TEST(MetricsService, InstallSetsTheDefaultFactoryAndTheStartupLabels) {
    // Made by whatever factory is the default before Install. Swapping the default later must not
    // redirect this recorder to the new service.
    auto before = IMetricRecorderFactory::Default()->CreateGauge("made.before", MetricLabels{});
    auto output = std::make_shared<RecordingMetricsOutput>();
    auto task = MetricsService::Install({output}, std::make_shared<RecordingLogger>());
    // The recording output initialises without waiting, so the task is already complete and Get
    // can be called directly.
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    auto service = task.Get();
    EXPECT_EQ(MetricsService::Instance(), service);
    EXPECT_EQ(IMetricRecorderFactory::Default(), service);
    EXPECT_EQ(output->InitializeCalls(), 1);
    using Nuvio::Sdk::Foundation::ApplicationInfo;
    // The start-up labels arrive as one update holding all three, not as one update per label.
    ASSERT_EQ(output->GlobalLabelUpdates().size(), 1u);
    EXPECT_EQ(RecordingMetricsOutput::LabelTexts(output->GlobalLabelUpdates()[0]),
              (std::vector<std::string>{"app=" + ApplicationInfo::ApplicationIdentifier(),
                                        "app.version=" + ApplicationInfo::ApplicationVersion(),
                                        "platform=" + ApplicationInfo::RuntimePlatformName()}));

    before->Record(1);  // made before start-up: stays a no-op recorder
    IMetricRecorderFactory::Default()->CreateGauge("made.after", MetricLabels{})->Record(2);
    auto events = output->Events();
    // Two recorders were used but one event arrived: the recorder made before Install contributed
    // nothing.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Metric().Name(), "made.after");

    // Both settings are process-wide. Clearing them keeps later tests in this process from sending
    // metrics to this test's output.
    IMetricRecorderFactory::SetDefault(nullptr);
    MetricsService::SetInstance(nullptr);
}

// Four threads share one recorder while one of the two outputs turns unusable midway. The healthy
// output must not lose an event, and the removal must happen and be logged once, even if several
// threads run into the failure together.
TEST(MetricsService, ConcurrentDispatchWhileAnOutputBecomesUnusable) {
    auto dying = std::make_shared<RecordingMetricsOutput>();
    auto healthy = std::make_shared<RecordingMetricsOutput>();
    auto logger = std::make_shared<RecordingLogger>();
    MetricsService service({dying, healthy}, logger);
    auto recorder = service.CreateCounter("sdk.c", std::nullopt);
    // Holds the threads back until all of them exist, so that their loops overlap instead of
    // running one after another.
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    constexpr int c_Threads = 4, c_PerThread = 500;
    for (int t = 0; t < c_Threads; ++t)
        threads.emplace_back([&] {
            while (!go) std::this_thread::yield();
            for (int i = 0; i < c_PerThread; ++i) {
                recorder->Record(i);
                // Each thread sets the failure after its own 101st event, so it may be set up to
                // four times, also after the output has been removed. That must not lead to a
                // second warning.
                if (i == 100) dying->FailRecord(Failure::Unusable);
            }
        });
    go = true;
    // All threads must have ended before the counts below are read, or events could still be
    // arriving.
    for (auto& t : threads) t.join();
    // 4 threads times 500 events gives 2000, with none lost or delivered twice while the list
    // changed.
    EXPECT_EQ(healthy->Events().size(), static_cast<size_t>(c_Threads * c_PerThread));
    EXPECT_EQ(logger->Count(LogLevel::Warning, "is now unusable"), 1u);
    // How many events the dying output saw depends on thread timing, so the test only requires
    // that the number stops growing.
    auto seen = dying->Events().size();
    recorder->Record(1);
    EXPECT_EQ(dying->Events().size(), seen);
    EXPECT_EQ(service.CurrentOutputs(), MetricsService::Outputs{healthy});
}
