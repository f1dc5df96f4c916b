/*
 * Ties each configuration name to the field of OtelLoggerConfig that holds its value.
 */
#include "sdk/telemetry/Logs/OtelLoggerConfig.h"

#include "sdk/config/Serialization/HttpAuthenticationTypes.h"
#include "sdk/config/Serialization/JsonSerializer.h"

namespace Nuvio::Sdk::OpenTelemetry {

// The strings are separate from the C++ names: renaming a field leaves its configuration name as
// it was, and a new field needs its own line here to be part of the table.
void OtelLoggerConfig::DescribeMembers(Configuration::MemberTable<OtelLoggerConfig>& _table) {
    _table.Field("RecordLogs", &OtelLoggerConfig::RecordLogs);
    _table.Field("Endpoint", &OtelLoggerConfig::Endpoint);
    _table.Field("AppName", &OtelLoggerConfig::AppName);
    _table.Field("Credentials", &OtelLoggerConfig::Credentials);
    _table.Field("MinimumLogLevel", &OtelLoggerConfig::MinimumLogLevel);
    _table.Field("MaxLogsCount", &OtelLoggerConfig::MaxLogsCount);
    _table.Field("MaxMessageLength", &OtelLoggerConfig::MaxMessageLength);
    _table.Field("MaxStackTraceLength", &OtelLoggerConfig::MaxStackTraceLength);
}

}  // namespace Nuvio::Sdk::OpenTelemetry
