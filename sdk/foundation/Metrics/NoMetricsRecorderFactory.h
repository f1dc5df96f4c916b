/*
 * Provides a metrics recorder that discards its values, and a factory that returns that same
 * recorder for counters and gauges alike, whatever name or labels are given.
 */
#pragma once

#include "sdk/foundation/Metrics/IMetricRecorderFactory.h"

namespace Nuvio::Sdk::Metrics {

class NoMetricRecorder final : public IMetricRecorder {
public:
    using IMetricRecorder::Record;
    // The using-declaration above keeps the base overloads of Record visible, which this override
    // would otherwise hide.
    void Record(double, const MetricLabels&) override {}
};

// Hands out its one no-op recorder from every create operation.
class NoMetricsRecorderFactory final : public IMetricRecorderFactory {
public:
    using IMetricRecorderFactory::CreateGauge;
    MetricRecorderPtr CreateCounter(const std::string&, const std::optional<std::string>&,
                                    const MetricLabels& = {}) override {
        return m_Recorder;
    }
    MetricRecorderPtr CreateGauge(const std::string&, const std::optional<std::string>&,
                                  const MetricLabels& = {}) override {
        return m_Recorder;
    }

private:
    // Made once per factory and shared by its callers, which works because the recorder has no
    // state.
    MetricRecorderPtr m_Recorder = std::make_shared<NoMetricRecorder>();
};

}  // namespace Nuvio::Sdk::Metrics
