/*
 * Ties the catalogue name of each trace setting to the member that holds it.
 */
#include "sdk/telemetry/Traces/OpenTelemetryTracesConfig.h"

#include "sdk/config/Serialization/HttpAuthenticationTypes.h"
#include "sdk/config/Serialization/JsonSerializer.h"

namespace Nuvio::Sdk::OpenTelemetry::Traces {

// The names are independent of the C++ identifiers: renaming a member leaves its catalogue name as
// it was, while a setting added to the class stays unknown to the table until it gets a line here.
void OpenTelemetryTracesConfig::DescribeMembers(Configuration::MemberTable<OpenTelemetryTracesConfig>& _table) {
    _table.Field("Enabled", &OpenTelemetryTracesConfig::Enabled);
    _table.Field("Endpoint", &OpenTelemetryTracesConfig::Endpoint);
    _table.Field("Credentials", &OpenTelemetryTracesConfig::Credentials);
    _table.Field("SampleRate", &OpenTelemetryTracesConfig::SampleRate);
    _table.Field("DispatchIntervalSeconds", &OpenTelemetryTracesConfig::DispatchIntervalSeconds);
    _table.Field("RecordExceptionStackTrace", &OpenTelemetryTracesConfig::RecordExceptionStackTrace);
    _table.Field("MaxBackoffSeconds", &OpenTelemetryTracesConfig::MaxBackoffSeconds);
    _table.Field("MaxSpanQueueSize", &OpenTelemetryTracesConfig::MaxSpanQueueSize);
}

}  // namespace Nuvio::Sdk::OpenTelemetry::Traces
