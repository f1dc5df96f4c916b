/*
 * Turns each recorded value into a dispatch on the shared service state. The constructor fixes the
 * metric and the creation labels; Record merges the call's labels with them and passes the shared
 * metric along, so the metric is not copied per call.
 */
#include "sdk/foundation/Metrics/MetricServiceRecorder.h"

#include <utility>

#include "sdk/foundation/Metrics/MetricsServiceState.h"

namespace Nuvio::Sdk::Metrics {


MetricServiceRecorder::MetricServiceRecorder(std::shared_ptr<detail::MetricsServiceState> _metricsService,
                                             Metrics::Metric _metric, MetricLabels _labels)
    : m_MetricsService(std::move(_metricsService)), m_Metric(std::make_shared<const Metrics::Metric>(std::move(_metric))) {
    // Nulls are dropped here because MergeLabels returns this list unscanned when a call brings no
    // labels.
    for (auto& label : _labels)
        if (label) m_Labels.push_back(std::move(label));
}

MetricLabels MetricServiceRecorder::MergeLabels(const MetricLabels& _callLabels, const MetricLabels& _creationLabels) {
    if (_callLabels.empty()) return _creationLabels;
    MetricLabels merged;
    merged.reserve(_callLabels.size() + _creationLabels.size());
    // Label lists are short: a linear scan beats hashing the names.
    auto taken = [&merged](const std::string& name) {
        for (const auto& label : merged)
            if (label->Name() == name) return true;
        return false;
    };
    // Call labels go first so that they win: call {a=1} with creation {a=2, b=3} gives {a=1, b=3}.
    for (const auto* list : {&_callLabels, &_creationLabels})
        for (const auto& label : *list)
            if (label && !taken(label->Name())) merged.push_back(label);
    return merged;
}

void MetricServiceRecorder::Record(double _value, const MetricLabels& _labels) {
    try {
        m_MetricsService->Dispatch(m_Metric, _value, MergeLabels(_labels, m_Labels));
    } catch (...) {
        // recording never fails the caller (only allocation can get here)
    }
}

}  // namespace Nuvio::Sdk::Metrics
