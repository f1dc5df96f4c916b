#pragma once

#include "sdk/foundation/Metrics/IMetricLabel.h"

namespace Nuvio::Sdk::OpenTelemetry {

class OtelJsonWriter;

// The resource of a payload: its attributes, written by the label writer.
struct Resource {
    Metrics::MetricLabels Attributes;

    void WriteJson(OtelJsonWriter& _writer) const;
};

// The instrumentation scope of a payload; it carries nothing and is written as {}.
struct ScopeInfo {
    void WriteJson(OtelJsonWriter& _writer) const;
};

}  // namespace Nuvio::Sdk::OpenTelemetry
