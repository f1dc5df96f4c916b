#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sdk/telemetry/Json/Resource.h"
#include "sdk/telemetry/Metrics/Metric.h"

namespace Nuvio::Sdk::OpenTelemetry {

// {"scope": {}, "metrics": [...]}
struct ScopeMetrics {
    ScopeInfo Scope;
    std::vector<std::shared_ptr<Metric>> Metrics;

    void WriteJson(OtelJsonWriter& _writer) const;
};

// {"resource": {...}, "scopeMetrics": [...]}
struct ResourceMetrics {
    OpenTelemetry::Resource Resource;
    std::vector<std::shared_ptr<OpenTelemetry::ScopeMetrics>> ScopeMetrics;

    void WriteJson(OtelJsonWriter& _writer) const;
};

// The metrics payload: {"resourceMetrics": [...]}.
struct MetricsData {
    std::vector<OpenTelemetry::ResourceMetrics> ResourceMetrics;

    // The metrics over every resource and scope entry.
    size_t MetricCount() const;
    void WriteJson(OtelJsonWriter& _writer) const;
    std::string ToJson() const;
};

}  // namespace Nuvio::Sdk::OpenTelemetry
