#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/foundation/Metrics/IMetricLabel.h"

namespace Nuvio::Sdk::OpenTelemetry {

class OtelJsonWriter;

// How a sum's data points relate to each other.
enum class AggregationTemporality : int32_t { Unspecified = 0, Delta = 1, Cumulative = 2 };

// One value of a metric: {"attributes", "asDouble", "asInt", "timeUnixNano"}; absent
// values are left out.
struct MetricDataPoint {
    Metrics::MetricLabels Attributes;
    std::optional<double> AsDouble;
    std::optional<int32_t> AsInt;
    uint64_t TimeUnixNano = 0;

    void WriteJson(OtelJsonWriter& _writer) const;
};

struct Gauge {
    std::vector<MetricDataPoint> DataPoints;
};

// A monotonic sum of deltas, the form of every exported counter.
struct Sum {
    bool IsMonotonic = true;
    OpenTelemetry::AggregationTemporality AggregationTemporality = OpenTelemetry::AggregationTemporality::Delta;
    std::vector<MetricDataPoint> DataPoints;
};

// An exported metric: {"name", "description", "unit"} plus its gauge or sum. The data
// points are reached through DataPoints() and written inside the gauge or sum only.
class Metric {
public:
    Metric(std::string _name, std::optional<std::string> _unit, std::optional<std::string> _description = std::nullopt)
        : m_Name(std::move(_name)), m_Unit(std::move(_unit)), m_Description(std::move(_description)) {}
    virtual ~Metric() = default;

    const std::string& Name() const { return m_Name; }
    const std::optional<std::string>& Unit() const { return m_Unit; }
    const std::optional<std::string>& Description() const { return m_Description; }

    virtual std::vector<MetricDataPoint>& DataPoints() = 0;
    const std::vector<MetricDataPoint>& DataPoints() const { return const_cast<Metric*>(this)->DataPoints(); }
    // A metric of the same kind, name, unit and description with a fresh, empty gauge or sum.
    virtual std::shared_ptr<Metric> CloneWithoutDataPoints() const = 0;

    void WriteJson(OtelJsonWriter& _writer) const;

protected:
    // Writes the member of the kind ("gauge" or "sum").
    virtual void WriteKind(OtelJsonWriter& _writer) const = 0;

private:
    std::string m_Name;
    std::optional<std::string> m_Unit;
    std::optional<std::string> m_Description;
};

class GaugeMetric final : public Metric {
public:
    using Metric::Metric;
    using Metric::DataPoints;

    OpenTelemetry::Gauge& Gauge() { return m_Gauge; }
    std::vector<MetricDataPoint>& DataPoints() override { return m_Gauge.DataPoints; }
    std::shared_ptr<Metric> CloneWithoutDataPoints() const override;

protected:
    void WriteKind(OtelJsonWriter& _writer) const override;

private:
    OpenTelemetry::Gauge m_Gauge;
};

class SumMetric final : public Metric {
public:
    using Metric::Metric;
    using Metric::DataPoints;

    OpenTelemetry::Sum& Sum() { return m_Sum; }
    std::vector<MetricDataPoint>& DataPoints() override { return m_Sum.DataPoints; }
    std::shared_ptr<Metric> CloneWithoutDataPoints() const override;

protected:
    void WriteKind(OtelJsonWriter& _writer) const override;

private:
    OpenTelemetry::Sum m_Sum;
};

}  // namespace Nuvio::Sdk::OpenTelemetry
