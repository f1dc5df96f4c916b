#pragma once

#include <memory>

#include "sdk/telemetry/Logs/OtelLoggerOutput.h"
#include "sdk/telemetry/Metrics/OpenTelemetryMetricsOutput.h"

namespace Nuvio::Sdk::OpenTelemetry {

// The exporters the SDK start-up installs: the metrics exporter (an output of the metrics
// service) and the log exporter (an output of the logging system), each over a live
// handle of the configuration catalogue. Nothing creates a trace exporter.
struct TelemetryOutputs {
    std::shared_ptr<OpenTelemetryMetricsOutput> Metrics;
    std::shared_ptr<OtelLoggerOutput> Logs;

    // Registers the telemetry config types and makes both exporters over handles from
    // Configuration::Config (which must be created). Main thread.
    static TelemetryOutputs Create();
    // Stops both (cancelling and joining their work); for shutdown and test teardown.
    void Stop();
};

}  // namespace Nuvio::Sdk::OpenTelemetry
