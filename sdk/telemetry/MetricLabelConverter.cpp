/*
 * Writes metric labels as key and value objects. WriteList makes the array and calls Write for
 * each label, which picks one value member and sends floating-point and long values through
 * MetricValueConverter.
 */
#include "sdk/telemetry/MetricLabelConverter.h"

#include "sdk/telemetry/Json/OtelJsonWriter.h"
#include "sdk/telemetry/MetricValueConverter.h"

namespace Nuvio::Sdk::OpenTelemetry {

void MetricLabelConverter::Write(OtelJsonWriter& _writer, const Metrics::IMetricLabel& _label) {
    _writer.BeginObject();
    _writer.Key("key");
    _writer.String(_label.Name());
    _writer.Key("value");
    _writer.BeginObject();
    // Each branch tests whether a value is present, not what it is, so a flag of false is written
    // as false and does not fall through to the next kind.
    if (auto text = _label.StringValue()) {
        _writer.Key("stringValue");
        _writer.String(*text);
    } else if (auto flag = _label.BoolValue()) {
        _writer.Key("boolValue");
        _writer.Bool(*flag);
    } else if (auto integer = _label.IntValue()) {
        _writer.Key("intValue");
        _writer.Int(*integer);
    } else if (auto single = _label.FloatValue()) {
        _writer.Key("doubleValue");
        // The widened float is rounded to two decimals like a double: 0.1f becomes slightly more
        // than 0.1 and is written 0.1.
        MetricValueConverter::Write(_writer, static_cast<double>(*single));
    } else if (auto real = _label.DoubleValue()) {
        _writer.Key("doubleValue");
        MetricValueConverter::Write(_writer, *real);
    } else if (auto wide = _label.LongValue()) {
        _writer.Key("doubleValue");
        MetricValueConverter::Write(_writer, static_cast<double>(*wide));
    }
    _writer.EndObject();
    _writer.EndObject();
}

void MetricLabelConverter::WriteList(OtelJsonWriter& _writer, const Metrics::MetricLabels& _labels) {
    _writer.BeginArray();
    for (const auto& label : _labels) {
        // Write takes a reference, so null entries have to be dropped here.
        if (label) Write(_writer, *label);
    }
    _writer.EndArray();
}

}  // namespace Nuvio::Sdk::OpenTelemetry
