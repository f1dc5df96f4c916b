/*
 * Turns the payload tree of resources, scopes and metrics into JSON, each level writing its own
 * braces and keys and then handing the same writer down to its children, so members appear in call
 * order. ToJson starts the walk with a new writer and takes the text once the outermost object is
 * closed. Null scope and metric pointers are passed over, leaving no entry in the arrays.
 */
#include "sdk/telemetry/Metrics/MetricsData.h"

#include "sdk/telemetry/Json/OtelJsonWriter.h"

namespace Nuvio::Sdk::OpenTelemetry {

void ScopeMetrics::WriteJson(OtelJsonWriter& _writer) const {
    _writer.BeginObject();
    _writer.Key("scope");
    Scope.WriteJson(_writer);
    _writer.Key("metrics");
    _writer.BeginArray();
    for (const auto& metric : Metrics) {
        if (metric) metric->WriteJson(_writer);
    }
    _writer.EndArray();
    _writer.EndObject();
}

void ResourceMetrics::WriteJson(OtelJsonWriter& _writer) const {
    _writer.BeginObject();
    _writer.Key("resource");
    Resource.WriteJson(_writer);
    _writer.Key("scopeMetrics");
    _writer.BeginArray();
    for (const auto& scope : ScopeMetrics) {
        if (scope) scope->WriteJson(_writer);
    }
    _writer.EndArray();
    _writer.EndObject();
}

// Counts metrics, not data points: one scope with two metrics of five points each gives 2. A null
// scope adds nothing.
size_t MetricsData::MetricCount() const {
    size_t count = 0;
    for (const auto& resource : ResourceMetrics) {
        for (const auto& scope : resource.ScopeMetrics) {
            if (scope) count += scope->Metrics.size();
        }
    }
    return count;
}

void MetricsData::WriteJson(OtelJsonWriter& _writer) const {
    _writer.BeginObject();
    _writer.Key("resourceMetrics");
    _writer.BeginArray();
    for (const auto& resource : ResourceMetrics) resource.WriteJson(_writer);
    _writer.EndArray();
    _writer.EndObject();
}

std::string MetricsData::ToJson() const {
    OtelJsonWriter writer;
    WriteJson(writer);
    return writer.Take();
}

}  // namespace Nuvio::Sdk::OpenTelemetry
