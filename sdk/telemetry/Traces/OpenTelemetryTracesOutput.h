#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/IClock.h"
#include "platform/tasks/Task.h"
#include "sdk/foundation/Logging/ILogger.h"
#include "sdk/foundation/Metrics/IMetricLabel.h"
#include "sdk/config/Handles/IConfigHandle.h"
#include "sdk/telemetry/ConfigHandleBinding.h"
#include "sdk/telemetry/ConfigReader.h"
#include "sdk/telemetry/TelemetryEndpointPolicy.h"
#include "sdk/telemetry/Traces/OpenTelemetryTracesConfig.h"
#include "sdk/telemetry/Traces/TracesData.h"

namespace platform {
class ThreadPool;
}

namespace Nuvio::Sdk::OpenTelemetry::Traces {

// The trace exporter: a dispatcher on the thread pool that empties the queue of finished
// spans at intervals, posts them as one JSON traces payload, backs off (with jitter)
// after the collector could not be reached and puts the unsent spans back into the
// queue, up to a cap. Producers may enqueue from any thread; the dispatcher is the only
// consumer.
class OpenTelemetryTracesOutput {
public:
    struct Options {
        // Time-out of one POST.
        platform::Duration DefaultTimeout = std::chrono::seconds(5);
        // Seed of the back-off jitter (none: a random seed).
        std::optional<uint64_t> JitterSeed;
        // Clock of the waits between cycles (null: the default clock).
        std::shared_ptr<platform::IClock> Clock;
        // Where the dispatcher runs (null: the default pool).
        platform::ThreadPool* Pool = nullptr;
        // Where payloads may go (null: TelemetryEndpointPolicy::Default()).
        std::shared_ptr<const TelemetryEndpointPolicy> EndpointPolicy;
        // Resource attributes of every payload (none: the metrics service's start-up labels).
        std::optional<Metrics::MetricLabels> ResourceAttributes;
    };

    using ConfigHandle = std::shared_ptr<Configuration::IConfigHandle<OpenTelemetryTracesConfig>>;

    // Over the live handle of "opentelemetry-traces-config", adopting every update at once,
    // with the exporter's own logger and the default options.
    explicit OpenTelemetryTracesOutput(ConfigHandle _configHandle);
    // A null logger: the exporter's own.
    OpenTelemetryTracesOutput(ConfigHandle _configHandle, std::shared_ptr<Logging::ILogger> _logger, Options _options);
    // Over any source of the configuration (tests, tools).
    OpenTelemetryTracesOutput(ConfigReader<OpenTelemetryTracesConfig> _config, std::shared_ptr<Logging::ILogger> _logger,
                              Options _options);
    // Stops first.
    ~OpenTelemetryTracesOutput();
    OpenTelemetryTracesOutput(const OpenTelemetryTracesOutput&) = delete;
    OpenTelemetryTracesOutput& operator=(const OpenTelemetryTracesOutput&) = delete;

    // A finished span to send (any thread).
    void Enqueue(SpanData _span);
    size_t PendingSpanCount() const;

    // Runs the dispatcher on the pool until the token (or Stop) cancels it; the task ends
    // then. Any other error that reaches it is logged and ends it.
    platform::Task<void> RunDispatcherThread(platform::CancellationToken _cancellation);
    // Cancels the dispatcher and any POST in flight and waits until they have ended.
    void Stop();

    // The next wait, in seconds, for the current configuration and failure count.
    double NextDelaySeconds();
    // One export cycle, as the dispatcher runs it.
    platform::Task<void> SinkSpans(platform::CancellationToken _cancellation = {});
    // Network failures (time-outs, connection errors) in a row.
    int32_t ConsecutiveFailures() const;

    struct State;

private:
    void Setup(ConfigReader<OpenTelemetryTracesConfig> _config, std::shared_ptr<Logging::ILogger> _logger,
               Options _options);

    ConfigHandleBinding<OpenTelemetryTracesConfig> m_Binding;
    std::shared_ptr<State> m_State;
};

}  // namespace Nuvio::Sdk::OpenTelemetry::Traces
