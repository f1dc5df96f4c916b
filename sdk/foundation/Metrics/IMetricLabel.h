#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Nuvio::Sdk::Metrics {

// A named, typed value attached to a metric event. Every value accessor answers "no
// value" by default, so an implementation needs only Name(); normally exactly one value
// is present.
class IMetricLabel {
public:
    virtual ~IMetricLabel() = default;

    virtual const std::string& Name() const = 0;
    virtual std::optional<std::string> StringValue() const { return std::nullopt; }
    virtual std::optional<int32_t> IntValue() const { return std::nullopt; }
    virtual std::optional<double> DoubleValue() const { return std::nullopt; }
    virtual std::optional<float> FloatValue() const { return std::nullopt; }
    virtual std::optional<bool> BoolValue() const { return std::nullopt; }
    virtual std::optional<int64_t> LongValue() const { return std::nullopt; }
};

using MetricLabelPtr = std::shared_ptr<const IMetricLabel>;
// A read-only list of labels, in order.
using MetricLabels = std::vector<MetricLabelPtr>;

}  // namespace Nuvio::Sdk::Metrics
