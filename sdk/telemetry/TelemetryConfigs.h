#pragma once

namespace Nuvio::Sdk::OpenTelemetry {

// Registers the telemetry config types with the configuration catalogue
// ("opentelemetry-metrics-config", "opentelemetry-logger-config",
// "opentelemetry-traces-config"). The SDK start-up calls it before it asks for their
// handles; calling it again changes nothing.
void RegisterTelemetryConfigs();

}  // namespace Nuvio::Sdk::OpenTelemetry
