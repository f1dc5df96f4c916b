// Cost of recording a metric event into the metrics exporter from one, two and four threads
// while its export loop runs (batching, JSON, a POST attempt every 0.1 s), next to pushing
// the same events into a plain mutex-guarded vector that another thread empties as often.
// The recorders outpace the export, so the exporter's bounded queue is full throughout and
// every Record also drops the oldest event; the vector just grows between drains.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

#include "platform/tasks/BlockingWait.h"
#include "sdk/foundation/Logging/LoggerFactory.h"
#include "sdk/foundation/Metrics/MetricLabel.h"
#include "sdk/foundation/Network/StaticNetworkInformation.h"
#include "sdk/telemetry/Metrics/OpenTelemetryMetricsOutput.h"

using namespace Nuvio::Sdk;
using namespace std::chrono_literals;

namespace {

const Metrics::MetricEvent& SampleEvent() {
    static const Metrics::MetricEvent event(
        std::make_shared<const Metrics::Metric>("game.frame_time", std::string("s")), 0.016,
        {Metrics::MetricLabel::Make("scene", "Game"), Metrics::MetricLabel::Make("quality", "high")});
    return event;
}

// A loopback port where nothing listens: every POST fails at once, silently.
std::string ClosedPortUrl() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(s);
    return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/v1/metrics";
}

struct NullFactory final : Logging::ILoggerFactory {
    struct NullLogger final : Logging::ILogger {
        void Log(Logging::LogLevel, std::string_view, std::string_view, std::exception_ptr) override {}
    };
    std::shared_ptr<Logging::ILogger> Create(std::string_view) override { return std::make_shared<NullLogger>(); }
};

struct Exporter {
    Exporter() {
        // The HTTP layer's trace lines would otherwise reach the console.
        Logging::LoggerFactory::SetInstance(std::make_shared<NullFactory>());
        auto config = std::make_shared<OpenTelemetry::OpenTelemetryMetricsConfig>();
        config->RecordMetrics = true;
        config->Endpoint = ClosedPortUrl();
        config->DispatchInterval = 0.1f;
        auto policy = std::make_shared<OpenTelemetry::TelemetryEndpointPolicy>();
        policy->AllowLoopback = true;
        OpenTelemetry::OpenTelemetryMetricsOutput::Options options;
        options.EndpointPolicy = policy;
        std::shared_ptr<const OpenTelemetry::OpenTelemetryMetricsConfig> fixed = config;
        output = std::make_unique<OpenTelemetry::OpenTelemetryMetricsOutput>(
            [fixed] { return fixed; }, std::make_shared<NullFactory::NullLogger>(),
            std::make_shared<Foundation::StaticNetworkInformation>(true), options);
        output->RegisterGaugeMetricCreation(SampleEvent().Metric());
        platform::BlockingWait(output->Initialize());
    }
    ~Exporter() { output->Stop(); }
    std::unique_ptr<OpenTelemetry::OpenTelemetryMetricsOutput> output;
};

struct GuardedVector {
    GuardedVector() {
        drainer = std::thread([this] {
            while (!stop.load()) {
                std::this_thread::sleep_for(100ms);
                std::vector<Metrics::MetricEvent> taken;
                {
                    std::lock_guard lock(mutex);
                    taken.swap(events);
                }
            }
        });
    }
    ~GuardedVector() {
        stop = true;
        drainer.join();
    }
    void Push(const Metrics::MetricEvent& _event) {
        std::lock_guard lock(mutex);
        events.push_back(_event);
    }

    std::mutex mutex;
    std::vector<Metrics::MetricEvent> events;
    std::atomic<bool> stop{false};
    std::thread drainer;
};

std::unique_ptr<Exporter> g_Exporter;
std::unique_ptr<GuardedVector> g_Vector;

void BM_Record_Exporter(benchmark::State& state) {
    if (state.thread_index() == 0) g_Exporter = std::make_unique<Exporter>();
    const auto& event = SampleEvent();
    for (auto _ : state) g_Exporter->output->Record(event);
    if (state.thread_index() == 0) g_Exporter.reset();
}
BENCHMARK(BM_Record_Exporter)->ThreadRange(1, 4)->UseRealTime();

void BM_Record_MutexVector(benchmark::State& state) {
    if (state.thread_index() == 0) g_Vector = std::make_unique<GuardedVector>();
    const auto& event = SampleEvent();
    for (auto _ : state) g_Vector->Push(event);
    if (state.thread_index() == 0) g_Vector.reset();
}
BENCHMARK(BM_Record_MutexVector)->ThreadRange(1, 4)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
