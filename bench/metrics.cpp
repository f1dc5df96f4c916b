// Cost of recording one metric value through the metrics service (label merge, per-output
// filtering, dispatch to two outputs that only count), next to the no-op recorder that
// is installed before start-up and to the filter decision alone.
#include <benchmark/benchmark.h>

#include <atomic>

#include "sdk/foundation/Logging/LoggerFactory.h"
#include "sdk/foundation/Metrics/MetricEventFilter.h"
#include "sdk/foundation/Metrics/MetricLabel.h"
#include "sdk/foundation/Metrics/MetricsService.h"
#include "sdk/foundation/Metrics/NoMetricsRecorderFactory.h"

using namespace Nuvio::Sdk::Metrics;

namespace {

class CountingOutput final : public IMetricsOutput {
public:
    // The ruleset may be null, as it is for the second output in MakeService.
    explicit CountingOutput(std::shared_ptr<const FilterRuleset> ruleset) : m_ruleset(std::move(ruleset)) {}
    std::shared_ptr<const FilterRuleset> FilteringRuleset() const override { return m_ruleset; }
    void SetGlobalLabels(MetricLabels) override {}
    platform::Task<void> Initialize() override { return platform::Task<void>::CompletedTask(); }
    void Record(const MetricEvent& event) override {
        // Relaxed order is enough because the counter guards no other data.
        m_count.fetch_add(1, std::memory_order_relaxed);
        benchmark::DoNotOptimize(event.Value());
    }

private:
    std::shared_ptr<const FilterRuleset> m_ruleset;
    std::atomic<int64_t> m_count{0};
};

// For sdk.http.response_time both "sdk" and "sdk.http" are prefixes, while the "game" entries are
// not, so the filter has overlapping and unrelated rules to sort out. Every rule allows its
// metrics.
std::shared_ptr<FilterRuleset> Ruleset() {
    auto ruleset = std::make_shared<FilterRuleset>();
    for (const char* base : {"sdk", "sdk.http", "sdk.file_cache", "game", "game.economy.sinks"}) {
        MetricFilteringRule rule;
        rule.MetricBaseName = base;
        rule.FilteringRule.Allowed = true;
        ruleset->MetricFilteringRules.push_back(rule);
    }
    return ruleset;
}

// The two outputs take different paths through filtering: one carries five rules, the other has no
// ruleset.
MetricsService MakeService() {
    return MetricsService({std::make_shared<CountingOutput>(Ruleset()), std::make_shared<CountingOutput>(nullptr)},
                          Nuvio::Sdk::Logging::LoggerFactory::Create("bench"));
}

}  // namespace

static void BM_ServiceRecordWithCallLabel(benchmark::State& state) {
    // The library runs this function once in each thread, so with up to four threads each has its
    // own service and recorder. Threads compete only for state shared by the whole process.
    auto service = MakeService();
    auto recorder = service.CreateGauge("sdk.http.response_time", "s",
                                        {MetricLabel::Make("hostname", "example.org"), MetricLabel::Make("method", "POST"),
                                         MetricLabel::Make("path", "/v1/metrics")});
    // The call's label is built once outside the loop. Each record then combines it with the three
    // labels given at creation, so the merge is timed but the making of labels is not.
    MetricLabels call{MetricLabel::Make("status_code", "200")};
    for (auto _ : state) recorder->Record(0.125, call);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ServiceRecordWithCallLabel)->ThreadRange(1, 4);

static void BM_ServiceRecordPlain(benchmark::State& state) {
    auto service = MakeService();
    // One label fixed at creation and none per call: next to the benchmark above, this shows what
    // call labels add.
    auto recorder = service.CreateGauge("sdk.file_cache.total_file_size", "bytes", {MetricLabel::Make("cache_name", "a")});
    for (auto _ : state) recorder->Record(1024.0);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ServiceRecordPlain);

static void BM_NoOpRecorder(benchmark::State& state) {
    NoMetricsRecorderFactory factory;
    // Same metric name and unit as in BM_ServiceRecordPlain, so the difference is the cost of the
    // service.
    auto recorder = factory.CreateGauge("sdk.file_cache.total_file_size", "bytes");
    for (auto _ : state) recorder->Record(1024.0);
}
BENCHMARK(BM_NoOpRecorder);

static void BM_FilterDecision(benchmark::State& state) {
    auto ruleset = Ruleset();
    MetricEventFilter filter;
    // The event is built once, so the loop times the decision alone, without recorder, merge or
    // outputs. The raw pointer passed to the filter stays valid because the local shared pointer
    // owns the ruleset throughout.
    MetricEvent event(Metric("sdk.http.response_time", "s"), 1.0, {});
    for (auto _ : state) benchmark::DoNotOptimize(filter.Blocks(ruleset.get(), event));
}
BENCHMARK(BM_FilterDecision);

BENCHMARK_MAIN();
