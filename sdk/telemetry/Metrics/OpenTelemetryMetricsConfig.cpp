/*
 * Binds the configuration's keys to the exporter's settings through member pointers, one table
 * entry per setting, so a setting added to the class needs a line here as well to be part of this
 * table.
 */
#include "sdk/telemetry/Metrics/OpenTelemetryMetricsConfig.h"

#include "sdk/config/Serialization/HttpAuthenticationTypes.h"
#include "sdk/config/Serialization/JsonSerializer.h"

namespace Nuvio::Sdk::OpenTelemetry {

void OpenTelemetryMetricsConfig::DescribeMembers(Configuration::MemberTable<OpenTelemetryMetricsConfig>& _table) {
    _table.Field("RecordMetrics", &OpenTelemetryMetricsConfig::RecordMetrics);
    _table.Field("Endpoint", &OpenTelemetryMetricsConfig::Endpoint);
    _table.Field("Credentials", &OpenTelemetryMetricsConfig::Credentials);
    _table.Field("FilterRuleset", &OpenTelemetryMetricsConfig::FilterRuleset);
    _table.Field("DispatchInterval", &OpenTelemetryMetricsConfig::DispatchInterval);
}

}  // namespace Nuvio::Sdk::OpenTelemetry
