#pragma once

#include "sdk/foundation/Metrics/IMetricLabel.h"

namespace Nuvio::Sdk::Metrics {

// Records values of one metric. May be called from any thread and never throws.
class IMetricRecorder {
public:
    virtual ~IMetricRecorder() = default;

    void Record(double _value) { Record(_value, MetricLabels{}); }
    // The call's labels override the recorder's own labels of the same name.
    virtual void Record(double _value, const MetricLabels& _labels) = 0;
};

using MetricRecorderPtr = std::shared_ptr<IMetricRecorder>;

}  // namespace Nuvio::Sdk::Metrics
