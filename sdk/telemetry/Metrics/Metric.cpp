/*
 * Writes metrics and their data points as JSON. Metric::WriteJson produces the part shared by all
 * kinds and then calls the virtual-style hook WriteKind, with which gauge and sum add their own
 * member to the still open object. Both kinds use WriteDataPoints for their list.
 */
#include "sdk/telemetry/Metrics/Metric.h"

#include "sdk/telemetry/Json/OtelJsonWriter.h"
#include "sdk/telemetry/MetricLabelConverter.h"
#include "sdk/telemetry/MetricValueConverter.h"

namespace Nuvio::Sdk::OpenTelemetry {

namespace {

// Writes the key as well as the array, so the caller must have an object open and no key pending.
void WriteDataPoints(OtelJsonWriter& _writer, const std::vector<MetricDataPoint>& _points) {
    _writer.Key("dataPoints");
    _writer.BeginArray();
    for (const auto& point : _points) point.WriteJson(_writer);
    _writer.EndArray();
}

}  // namespace

void MetricDataPoint::WriteJson(OtelJsonWriter& _writer) const {
    _writer.BeginObject();
    _writer.Key("attributes");
    MetricLabelConverter::WriteList(_writer, Attributes);
    // The two value members are checked independently: a point with neither set still gets its
    // attributes and time.
    if (AsDouble) {
        _writer.Key("asDouble");
        MetricValueConverter::Write(_writer, *AsDouble);
    }
    if (AsInt) {
        _writer.Key("asInt");
        _writer.Int(*AsInt);
    }
    _writer.Key("timeUnixNano");
    _writer.UInt(TimeUnixNano);
    _writer.EndObject();
}

void Metric::WriteJson(OtelJsonWriter& _writer) const {
    _writer.BeginObject();
    _writer.Key("name");
    _writer.String(m_Name);
    // Description and unit are left out altogether when unset, rather than written as null.
    if (m_Description) {
        _writer.Key("description");
        _writer.String(*m_Description);
    }
    if (m_Unit) {
        _writer.Key("unit");
        _writer.String(*m_Unit);
    }
    WriteKind(_writer);
    _writer.EndObject();
}

// The new gauge is built from name, unit and description alone, so the points of this one stay
// behind. Unit comes before description here, the reverse of the order in WriteJson.
std::shared_ptr<Metric> GaugeMetric::CloneWithoutDataPoints() const {
    return std::make_shared<GaugeMetric>(Name(), Unit(), Description());
}

void GaugeMetric::WriteKind(OtelJsonWriter& _writer) const {
    _writer.Key("gauge");
    _writer.BeginObject();
    WriteDataPoints(_writer, m_Gauge.DataPoints);
    _writer.EndObject();
}

std::shared_ptr<Metric> SumMetric::CloneWithoutDataPoints() const {
    return std::make_shared<SumMetric>(Name(), Unit(), Description());
}

void SumMetric::WriteKind(OtelJsonWriter& _writer) const {
    _writer.Key("sum");
    _writer.BeginObject();
    _writer.Key("isMonotonic");
    _writer.Bool(m_Sum.IsMonotonic);
    _writer.Key("aggregationTemporality");
    // Written as the number of the enum value, so those values are part of the output format.
    _writer.Int(static_cast<int32_t>(m_Sum.AggregationTemporality));
    WriteDataPoints(_writer, m_Sum.DataPoints);
    _writer.EndObject();
}

}  // namespace Nuvio::Sdk::OpenTelemetry
