#pragma once

#include "sdk/foundation/Metrics/IMetricLabel.h"

namespace Nuvio::Sdk::OpenTelemetry {

class OtelJsonWriter;

// The label writer of every "attributes" list: {"key": name, "value": {one member}},
// the member chosen in this order: "stringValue" when the label has a string, else
// "boolValue", else "intValue" (a JSON integer), else "doubleValue" from the float, the
// double or the long value (through the number writer); a label without any value gets
// an empty value object. Writing only: reading such JSON is not supported.
class MetricLabelConverter {
public:
    static void Write(OtelJsonWriter& _writer, const Metrics::IMetricLabel& _label);
    // A whole "attributes" list (null entries are skipped).
    static void WriteList(OtelJsonWriter& _writer, const Metrics::MetricLabels& _labels);
};

}  // namespace Nuvio::Sdk::OpenTelemetry
