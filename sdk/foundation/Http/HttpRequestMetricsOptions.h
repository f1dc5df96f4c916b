#pragma once

#include "sdk/foundation/Metrics/IMetricLabel.h"

namespace Nuvio::Sdk::Foundation {

// Per-request switches of the HTTP layer's own metrics.
struct HttpRequestMetricsOptions {
    bool SendMetrics = true;
    bool SendResponseTimeMetric = true;
    bool SendRequestSizeMetric = true;
    bool SendResponseSizeMetric = true;
    // Added to every metric of the request, after "hostname" and "method".
    Metrics::MetricLabels CustomLabels;
    bool IncludePathLabel = true;
};

}  // namespace Nuvio::Sdk::Foundation
