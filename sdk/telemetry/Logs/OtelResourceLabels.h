#pragma once

#include <memory>
#include <mutex>

#include "sdk/foundation/Metrics/IMetricLabel.h"

namespace Nuvio::Sdk::OpenTelemetry {

// A process-wide registry of extra resource attributes of the log payloads, after "app".
// Readers take the published snapshot without locking; adding publishes a new one.
class OtelResourceLabels {
public:
    static Metrics::MetricLabels Snapshot();
    // Replaces a label of the same name or appends it.
    static void AddOrUpdate(Metrics::MetricLabelPtr _label);
    static void Clear();

private:
    static std::mutex Gate;
    static Metrics::MetricLabels Labels;
};

}  // namespace Nuvio::Sdk::OpenTelemetry
