#pragma once

#include <memory>

#include "sdk/foundation/Metrics/IMetricRecorder.h"
#include "sdk/foundation/Metrics/Metric.h"

namespace Nuvio::Sdk::Metrics {

namespace detail {
struct MetricsServiceState;
}

// A recorder made by the metrics service: merges labels, then hands the event to the
// service's outputs on the calling thread. Keeps the service's state alive.
class MetricServiceRecorder final : public IMetricRecorder {
public:
    MetricServiceRecorder(std::shared_ptr<detail::MetricsServiceState> _metricsService, Metrics::Metric _metric,
                          MetricLabels _labels);

    using IMetricRecorder::Record;
    void Record(double _value, const MetricLabels& _labels) override;

    const Metrics::Metric& Metric() const { return *m_Metric; }
    const MetricLabels& Labels() const { return m_Labels; }

    // The call's labels followed by the creation labels, keeping the first label of each
    // name; without call labels the creation labels as they are.
    static MetricLabels MergeLabels(const MetricLabels& _callLabels, const MetricLabels& _creationLabels);

private:
    std::shared_ptr<detail::MetricsServiceState> m_MetricsService;
    std::shared_ptr<const Metrics::Metric> m_Metric;
    MetricLabels m_Labels;
};

}  // namespace Nuvio::Sdk::Metrics
