#pragma once

#include <memory>
#include <optional>
#include <string>

#include "sdk/foundation/Metrics/IMetricLabel.h"
#include "sdk/foundation/Metrics/IMetricRecorder.h"

namespace Nuvio::Sdk::Metrics {

// Makes metric recorders. `Default()` is the installed factory: the no-op factory until
// the metrics service is installed at start-up. A recorder keeps the factory it came
// from, so one made before start-up records nothing for its whole life.
class IMetricRecorderFactory {
public:
    virtual ~IMetricRecorderFactory() = default;

    virtual MetricRecorderPtr CreateCounter(const std::string& _metricName, const std::optional<std::string>& _unit,
                                            const MetricLabels& _labels = {}) = 0;
    // A gauge without unit.
    virtual MetricRecorderPtr CreateGauge(const std::string& _metricName, const MetricLabels& _labels) {
        return CreateGauge(_metricName, std::nullopt, _labels);
    }
    virtual MetricRecorderPtr CreateGauge(const std::string& _metricName, const std::optional<std::string>& _unit,
                                          const MetricLabels& _labels = {}) = 0;

    // Never null.
    static std::shared_ptr<IMetricRecorderFactory> Default();
    // Null installs a new no-op factory.
    static void SetDefault(std::shared_ptr<IMetricRecorderFactory> _factory);
};

using MetricRecorderFactoryPtr = std::shared_ptr<IMetricRecorderFactory>;

}  // namespace Nuvio::Sdk::Metrics
