#pragma once

#include <string>
#include <vector>

#include "sdk/foundation/Metrics/IMetricLabel.h"

namespace Nuvio::Sdk::OpenTelemetry::Traces {

// A finished span. Nothing in the application produces spans yet, so it carries no
// member and is written as {}.
struct SpanData {};

// {"spans": [...]}
struct ScopeSpans {
    std::vector<SpanData> Spans;
};

// {"attributes": [...]}
struct Resource {
    Metrics::MetricLabels Attributes;
};

// {"resource": {...}, "scope_spans": [...]}
struct ResourceSpans {
    Traces::Resource Resource;
    std::vector<Traces::ScopeSpans> ScopeSpans;
};

// The traces payload, written with snake-case member names: {"resource_spans": [...]}.
struct TracesData {
    std::vector<Traces::ResourceSpans> ResourceSpans;

    // The first resource entry, made first (with a copy of the attributes) when there is none.
    Traces::ResourceSpans& InitResourceSpans(const Metrics::MetricLabels& _defaultAttributes);
    // The spans over every resource and scope entry.
    size_t GetSpanCount() const;
    std::string ToJson() const;
};

}  // namespace Nuvio::Sdk::OpenTelemetry::Traces
