/*
 * Builds the two start-up exporters over catalogue handles and later stops them, metrics before
 * logs.
 */
#include "sdk/telemetry/TelemetryOutputs.h"

#include "sdk/config/Catalog/Config.h"
#include "sdk/telemetry/TelemetryConfigs.h"

namespace Nuvio::Sdk::OpenTelemetry {

TelemetryOutputs TelemetryOutputs::Create() {
    RegisterTelemetryConfigs();
    TelemetryOutputs outputs;
    outputs.Metrics =
        std::make_shared<OpenTelemetryMetricsOutput>(Configuration::Config::GetHandle<OpenTelemetryMetricsConfig>());
    outputs.Logs = std::make_shared<OtelLoggerOutput>(Configuration::Config::GetHandle<OtelLoggerConfig>());
    return outputs;
}

void TelemetryOutputs::Stop() {
    // Either pointer is null in an instance that Create did not fill, hence the checks.
    if (Metrics) Metrics->Stop();
    if (Logs) Logs->Stop();
}

}  // namespace Nuvio::Sdk::OpenTelemetry
