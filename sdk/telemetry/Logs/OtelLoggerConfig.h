#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "sdk/config/Catalog/ConfigIds.h"
#include "sdk/foundation/Http/IHttpAuthentication.h"
#include "sdk/foundation/Logging/ILogger.h"

namespace Nuvio::Sdk::Configuration {
template <class T>
class MemberTable;
}

namespace Nuvio::Sdk::OpenTelemetry {

// Settings of the log exporter, config id "opentelemetry-logger-config". The defaults
// send nothing.
class OtelLoggerConfig {
public:
    static constexpr const char* ConfigId = Configuration::ConfigIds::OpenTelemetryLogger;

    // Export on or off; read at every batch.
    bool RecordLogs = false;
    // URL of the POST.
    std::string Endpoint;
    // Value of the resource attribute "app".
    std::string AppName;
    // Source of the "Authorization" header; none sends no header.
    std::shared_ptr<Foundation::IHttpAuthentication> Credentials;
    // Entries below this level are not exported.
    Logging::LogLevel MinimumLogLevel = Logging::LogLevel::Error;
    // Most records exported per run of the application.
    int32_t MaxLogsCount = 10;
    // Most characters (as UTF-16 code units, never cutting a character) of a body.
    int32_t MaxMessageLength = 200;
    // Most characters of the "log.stack" attribute.
    int32_t MaxStackTraceLength = 200;

    static void DescribeMembers(Configuration::MemberTable<OtelLoggerConfig>& _table);
};

}  // namespace Nuvio::Sdk::OpenTelemetry
