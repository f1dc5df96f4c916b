/*
 * Holds the traces payload as a tree of resource, scope and span entries and writes it as JSON.
 * ToJson walks that tree and keeps its nesting, handing the resource attributes to
 * MetricLabelConverter. Empty levels are still written as empty arrays.
 */
#include "sdk/telemetry/Traces/TracesData.h"

#include "sdk/telemetry/Json/OtelJsonWriter.h"
#include "sdk/telemetry/MetricLabelConverter.h"

namespace Nuvio::Sdk::OpenTelemetry::Traces {

ResourceSpans& TracesData::InitResourceSpans(const Metrics::MetricLabels& _defaultAttributes) {
    // An existing first entry is returned untouched, so the attributes passed on a later call are
    // ignored. The returned reference points into the vector and goes stale when the vector grows.
    if (ResourceSpans.empty()) {
        Traces::ResourceSpans first;
        first.Resource.Attributes = _defaultAttributes;
        ResourceSpans.push_back(std::move(first));
    }
    return ResourceSpans.front();
}

size_t TracesData::GetSpanCount() const {
    size_t count = 0;
    for (const auto& resource : ResourceSpans) {
        for (const auto& scope : resource.ScopeSpans) count += scope.Spans.size();
    }
    return count;
}

std::string TracesData::ToJson() const {
    OtelJsonWriter writer;
    writer.BeginObject();
    writer.Key("resource_spans");
    writer.BeginArray();
    for (const auto& resource : ResourceSpans) {
        writer.BeginObject();
        writer.Key("resource");
        writer.BeginObject();
        writer.Key("attributes");
        MetricLabelConverter::WriteList(writer, resource.Resource.Attributes);
        writer.EndObject();
        writer.Key("scope_spans");
        writer.BeginArray();
        for (const auto& scope : resource.ScopeSpans) {
            writer.BeginObject();
            writer.Key("spans");
            writer.BeginArray();
            // Only the number of spans matters here: two spans give [{},{}].
            for (size_t i = 0; i < scope.Spans.size(); ++i) {
                writer.BeginObject();
                writer.EndObject();
            }
            writer.EndArray();
            writer.EndObject();
        }
        writer.EndArray();
        writer.EndObject();
    }
    writer.EndArray();
    writer.EndObject();
    return writer.Take();
}

}  // namespace Nuvio::Sdk::OpenTelemetry::Traces
