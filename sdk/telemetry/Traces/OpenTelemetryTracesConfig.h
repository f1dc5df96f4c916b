#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "sdk/config/Catalog/ConfigIds.h"
#include "sdk/foundation/Http/IHttpAuthentication.h"

namespace Nuvio::Sdk::Configuration {
template <class T>
class MemberTable;
}

namespace Nuvio::Sdk::OpenTelemetry::Traces {

// Settings of the trace exporter, config id "opentelemetry-traces-config". `Enabled`,
// `SampleRate` and `RecordExceptionStackTrace` belong to span production; the dispatcher
// reads the others, each where it uses it.
class OpenTelemetryTracesConfig {
public:
    static constexpr const char* ConfigId = Configuration::ConfigIds::OpenTelemetryTraces;

    bool Enabled = false;
    std::string Endpoint;
    std::shared_ptr<Foundation::IHttpAuthentication> Credentials;
    double SampleRate = 1.0;
    // Base wait between export cycles, in seconds (at least 1).
    int32_t DispatchIntervalSeconds = 5;
    bool RecordExceptionStackTrace = false;
    // Ceiling of the back-off wait, in seconds (never below the base wait).
    int32_t MaxBackoffSeconds = 60;
    // Cap of the queue when unsent spans are put back (at least 1).
    int32_t MaxSpanQueueSize = 2048;

    static void DescribeMembers(Configuration::MemberTable<OpenTelemetryTracesConfig>& _table);
};

}  // namespace Nuvio::Sdk::OpenTelemetry::Traces
