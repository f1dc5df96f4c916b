#pragma once

#include <memory>
#include <string>

#include "sdk/config/Catalog/ConfigIds.h"
#include "sdk/foundation/Http/IHttpAuthentication.h"
#include "sdk/foundation/Metrics/FilteringRule.h"

namespace Nuvio::Sdk::Configuration {
template <class T>
class MemberTable;
}

namespace Nuvio::Sdk::OpenTelemetry {

// Settings of the metrics exporter, config id "opentelemetry-metrics-config". The
// defaults keep export off: nothing is recorded for it and nothing is sent.
class OpenTelemetryMetricsConfig {
public:
    static constexpr const char* ConfigId = Configuration::ConfigIds::OpenTelemetryMetrics;

    // Export on or off; read at every cycle.
    bool RecordMetrics = false;
    // URL of the POST.
    std::string Endpoint;
    // Source of the "Authorization" header; none sends no header.
    std::shared_ptr<Foundation::IHttpAuthentication> Credentials;
    // Which events the metrics service hands to the exporter; a new ruleset blocks all.
    Metrics::FilterRuleset FilterRuleset;
    // Seconds to wait before each export cycle; read at every cycle.
    float DispatchInterval = 2.0f;

    static void DescribeMembers(Configuration::MemberTable<OpenTelemetryMetricsConfig>& _table);
};

}  // namespace Nuvio::Sdk::OpenTelemetry
