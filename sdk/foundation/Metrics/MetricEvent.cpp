/*
 * Builds metric events and looks up their labels; both constructors end in the shared-metric one,
 * which fills in the defaults.
 */
#include "sdk/foundation/Metrics/MetricEvent.h"

#include <utility>

namespace Nuvio::Sdk::Metrics {

MetricEvent::MetricEvent(Metrics::Metric _metric, double _value, MetricLabels _labels,
                         std::optional<TimePoint> _recordTimeUtc)
    : MetricEvent(std::make_shared<const Metrics::Metric>(std::move(_metric)), _value, std::move(_labels), _recordTimeUtc) {}

// A null metric becomes an empty one, since Metric() dereferences the pointer unchecked.
MetricEvent::MetricEvent(std::shared_ptr<const Metrics::Metric> _metric, double _value, MetricLabels _labels,
                         std::optional<TimePoint> _recordTimeUtc)
    : m_Metric(_metric ? std::move(_metric) : std::make_shared<const Metrics::Metric>()),
      m_Value(_value),
      m_Labels(std::move(_labels)),
      m_RecordTimeUtc(_recordTimeUtc ? *_recordTimeUtc : std::chrono::system_clock::now()) {}

MetricLabelPtr MetricEvent::FindLabel(const std::string& _name) const {
    // Null entries are skipped, and duplicate names are possible because the list is stored as
    // given.
    for (const auto& label : m_Labels)
        if (label && label->Name() == _name) return label;
    return nullptr;
}

}  // namespace Nuvio::Sdk::Metrics
