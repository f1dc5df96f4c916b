/*
 * Hands the metrics, logger and traces config types to the catalogue; TelemetryOutputs::Create
 * runs this first, so that its GetHandle calls find their types registered.
 */
#include "sdk/telemetry/TelemetryConfigs.h"

#include "sdk/config/Catalog/ConfigInfo.h"
#include "sdk/telemetry/Logs/OtelLoggerConfig.h"
#include "sdk/telemetry/Metrics/OpenTelemetryMetricsConfig.h"
#include "sdk/telemetry/Traces/OpenTelemetryTracesConfig.h"

namespace Nuvio::Sdk::OpenTelemetry {

void RegisterTelemetryConfigs() {
    Configuration::ConfigInfo::Register<OpenTelemetryMetricsConfig>();
    Configuration::ConfigInfo::Register<OtelLoggerConfig>();
    Configuration::ConfigInfo::Register<Traces::OpenTelemetryTracesConfig>();
}

}  // namespace Nuvio::Sdk::OpenTelemetry
