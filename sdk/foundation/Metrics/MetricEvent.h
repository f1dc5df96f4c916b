#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include "sdk/foundation/Metrics/IMetricLabel.h"
#include "sdk/foundation/Metrics/Metric.h"

namespace Nuvio::Sdk::Metrics {

// One recorded value. Immutable once made, so outputs may keep it and read it from any
// thread.
class MetricEvent {
public:
    using TimePoint = std::chrono::system_clock::time_point;  // UTC

    // The record time is now unless given.
    MetricEvent(Metrics::Metric _metric, double _value, MetricLabels _labels,
                std::optional<TimePoint> _recordTimeUtc = std::nullopt);
    // Shares the metric with its recorder instead of copying it.
    MetricEvent(std::shared_ptr<const Metrics::Metric> _metric, double _value, MetricLabels _labels,
                std::optional<TimePoint> _recordTimeUtc = std::nullopt);

    const Metrics::Metric& Metric() const { return *m_Metric; }
    double Value() const { return m_Value; }
    const MetricLabels& Labels() const { return m_Labels; }
    TimePoint RecordTimeUtc() const { return m_RecordTimeUtc; }

    // The first label of that name, null when there is none.
    MetricLabelPtr FindLabel(const std::string& _name) const;

private:
    std::shared_ptr<const Metrics::Metric> m_Metric;
    double m_Value;
    MetricLabels m_Labels;
    TimePoint m_RecordTimeUtc;
};

}  // namespace Nuvio::Sdk::Metrics
