#pragma once

#include <memory>

#include "platform/tasks/Task.h"
#include "sdk/foundation/Metrics/FilteringRule.h"
#include "sdk/foundation/Metrics/IMetricLabel.h"
#include "sdk/foundation/Metrics/Metric.h"
#include "sdk/foundation/Metrics/MetricEvent.h"

namespace Nuvio::Sdk::Metrics {

// A destination of metric events (an exporter). The service calls Record from any
// thread; an output must return from it at once. An output reports that it can no
// longer work by throwing MetricsOutputUnusableException, and an event it cannot handle
// by throwing MetricEventProcessingException.
class IMetricsOutput {
public:
    virtual ~IMetricsOutput() = default;

    // The ruleset that filters events for this output; null lets everything through.
    // Read at every dispatch, so an output may change it at any time.
    virtual std::shared_ptr<const FilterRuleset> FilteringRuleset() const { return nullptr; }
    // The service hands over a fresh copy whenever its global labels change.
    virtual void SetGlobalLabels(MetricLabels _labels) = 0;
    virtual platform::Task<void> Initialize() = 0;
    virtual void RegisterGaugeMetricCreation(const Metric&) {}
    virtual void RegisterCounterMetricCreation(const Metric&) {}
    virtual void Record(const MetricEvent& _event) = 0;
};

}  // namespace Nuvio::Sdk::Metrics
