#pragma once

#include <string>

namespace Nuvio::Sdk::OpenTelemetry {

class OtelJsonWriter;

// The number writer of every telemetry payload: a double as a raw JSON number with at
// most two decimals, no trailing zeros, no grouping, "." as the decimal point and no
// exponent (3.14159 -> 3.14, 2.0 -> 2, 1e20 -> 100000000000000000000).
//
// Rounding works on the value's 15-significant-digit decimal form and rounds halves away
// from zero, so 0.125 -> 0.13, 1.005 -> 1.01 and -2.675 -> -2.68. A value that rounds to
// zero is written 0, never -0. Values that are not finite cannot be JSON numbers; they
// are written as the texts "NaN", "Infinity" and "-Infinity", the forms collectors read
// for doubles. Writing only: reading these payloads is not supported.
class MetricValueConverter {
public:
    // The JSON text of the value.
    static std::string Format(double _value);
    static void Write(OtelJsonWriter& _writer, double _value);
};

}  // namespace Nuvio::Sdk::OpenTelemetry
