#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/tasks/IClock.h"
#include "platform/tasks/Task.h"
#include "sdk/foundation/Logging/ILogger.h"
#include "sdk/foundation/Metrics/IMetricsOutput.h"
#include "sdk/foundation/Network/INetworkInformation.h"
#include "sdk/foundation/Time/ITime.h"
#include "sdk/config/Handles/IConfigHandle.h"
#include "sdk/telemetry/ConfigHandleBinding.h"
#include "sdk/telemetry/ConfigReader.h"
#include "sdk/telemetry/Metrics/OpenTelemetryMetricsConfig.h"
#include "sdk/telemetry/TelemetryEndpointPolicy.h"

namespace platform {
class ThreadPool;
}

namespace Nuvio::Sdk::OpenTelemetry {

struct MetricsData;

// The metrics exporter: one output of the metrics service. It learns each gauge and
// counter when the service creates it, keeps every event the service hands it in a
// bounded queue, and every `DispatchInterval` seconds (on the thread pool) turns the
// events gathered since the last cycle into one OTLP-style JSON payload that it posts to
// the configured endpoint.
//
// Record only enqueues (no lock, no allocation beyond copying the event, never throws).
// Registration, batching, the whole export cycle (its POST included) and label changes
// are serialised by one asynchronous one-slot semaphore: a registration or label change
// that arrives while a POST is in flight continues on the pool once it ends, and never
// blocks its caller.
//
// When export is off or the network is unreachable the events wait in the queue; when it
// is full the oldest events are dropped and counted, and the count leaves with the next
// payload as the counter "sdk.opentelemetry.metrics.dropped_events".
class OpenTelemetryMetricsOutput final : public Metrics::IMetricsOutput {
public:
    static constexpr const char* c_DroppedEventsMetric = "sdk.opentelemetry.metrics.dropped_events";
    static constexpr const char* c_DroppedEventsUnit = "{event}";

    struct Options {
        // Time-out of one POST.
        platform::Duration SinkTimeout = std::chrono::seconds(5);
        // Events kept at most while they wait for a cycle.
        size_t MaxQueuedEvents = 8192;
        // Clock of the waits between cycles (null: the default clock).
        std::shared_ptr<platform::IClock> Clock;
        // Where the export loop runs (null: the default pool).
        platform::ThreadPool* Pool = nullptr;
        // Where payloads may go (null: TelemetryEndpointPolicy::Default()).
        std::shared_ptr<const TelemetryEndpointPolicy> EndpointPolicy;
        // Time stamp of the dropped-events count (null: the SDK's clock).
        std::shared_ptr<Foundation::ITime> Time;
    };

    using ConfigHandle = std::shared_ptr<Configuration::IConfigHandle<OpenTelemetryMetricsConfig>>;

    // Over the live handle of "opentelemetry-metrics-config", adopting every update at
    // once; its own logger ("Nuvio.Sdk.OpenTelemetry.OpenTelemetryMetricsOutput") and the
    // installed network information.
    explicit OpenTelemetryMetricsOutput(ConfigHandle _configHandle);
    OpenTelemetryMetricsOutput(ConfigHandle _configHandle, std::shared_ptr<Logging::ILogger> _logger,
                               std::shared_ptr<Foundation::INetworkInformation> _networkInfo, Options _options);
    // Over any source of the configuration (tests, tools).
    OpenTelemetryMetricsOutput(ConfigReader<OpenTelemetryMetricsConfig> _config,
                               std::shared_ptr<Logging::ILogger> _logger,
                               std::shared_ptr<Foundation::INetworkInformation> _networkInfo,
                               Options _options);
    // Stops first.
    ~OpenTelemetryMetricsOutput() override;
    OpenTelemetryMetricsOutput(const OpenTelemetryMetricsOutput&) = delete;
    OpenTelemetryMetricsOutput& operator=(const OpenTelemetryMetricsOutput&) = delete;

    // The ruleset of the current configuration.
    std::shared_ptr<const Metrics::FilterRuleset> FilteringRuleset() const override;
    // Stores the labels and re-labels the payload asynchronously: the events gathered so
    // far leave with the labels under which they were recorded.
    void SetGlobalLabels(Metrics::MetricLabels _labels) override;
    Metrics::MetricLabels GlobalLabels() const;
    // The first call builds the first payload and starts the export loop on the pool;
    // later calls do nothing. The task is complete on return.
    platform::Task<void> Initialize() override;
    void RegisterGaugeMetricCreation(const Metrics::Metric& _metric) override;
    void RegisterCounterMetricCreation(const Metrics::Metric& _metric) override;
    void Record(const Metrics::MetricEvent& _event) override;

    // One export cycle, as the loop runs it (for tests and for a last flush); nothing
    // before Initialize. Completes when the cycle, its POSTs included, is over.
    platform::Task<void> RunExportCycle();

    // Cancels the loop and any POST in flight and waits until every operation of this
    // output has ended. Records and registrations after it are kept but never sent.
    void Stop();

    // The wait before a cycle for a configured interval: seconds as given, except that an
    // interval of zero or less (or not a number) waits 1 s, a shorter one than 0.1 s waits
    // 0.1 s and a longer one than a day waits a day.
    static platform::Duration DispatchWait(float _intervalSeconds);

    // Operations (registrations, label changes, the loop) still running.
    size_t RunningOperations() const;

    struct State;

private:
    ConfigHandleBinding<OpenTelemetryMetricsConfig> m_Binding;
    std::shared_ptr<State> m_State;
};

}  // namespace Nuvio::Sdk::OpenTelemetry
