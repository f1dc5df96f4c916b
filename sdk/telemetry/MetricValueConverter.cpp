/*
 * Formats a double as plain decimal text by rounding its digit string instead of the binary value.
 * Format takes 15 digits and an exponent from snprintf, rounds at the second decimal, then places
 * the point by hand; Write passes the result on as raw JSON.
 */
#include "sdk/telemetry/MetricValueConverter.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "sdk/telemetry/Json/OtelJsonWriter.h"

namespace Nuvio::Sdk::OpenTelemetry {

std::string MetricValueConverter::Format(double _value) {
    if (std::isnan(_value)) return "\"NaN\"";
    // The quotes belong to the returned text because Write adds none.
    if (std::isinf(_value)) return _value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    // Also catches negative zero, which compares equal to 0.
    if (_value == 0) return "0";

    // 15 significant digits: "d.dddddddddddddde+XX".
    char buffer[40];
    std::snprintf(buffer, sizeof(buffer), "%.14e", std::fabs(_value));
    std::string digits;
    digits.reserve(16);
    // Takes the leading digit, skips the decimal point at index 1 and takes the 14 digits after
    // it.
    digits.push_back(buffer[0]);
    digits.append(buffer + 2, 14);
    const int exponent = std::atoi(std::strchr(buffer, 'e') + 1);

    // The value is 0.<digits> x 10^intDigits; keep the digits up to the second decimal.
    int intDigits = exponent + 1;
    // For 3.14159 the exponent is 0, so intDigits is 1 and the 3 digits 314 are kept. For 0.0009
    // it is -1: even the first digit lies past the rounding place.
    const int keep = intDigits + 2;
    if (keep < 0) return "0";
    if (keep < static_cast<int>(digits.size())) {
        const bool up = digits[static_cast<size_t>(keep)] >= '5';
        digits.resize(static_cast<size_t>(keep));
        if (up) {
            // Carries through trailing nines: 999.995 keeps 99999, which turns to 00000, gains a
            // leading 1 and gives 1000. With keep at 0 the loop is skipped, so 0.005 becomes the
            // single digit 1, written 0.01.
            int i = keep - 1;
            while (i >= 0 && digits[static_cast<size_t>(i)] == '9') digits[static_cast<size_t>(i--)] = '0';
            if (i < 0) {
                digits.insert(digits.begin(), '1');
                ++intDigits;
            } else {
                ++digits[static_cast<size_t>(i)];
            }
        }
    }

    std::string integer;
    std::string fraction;
    if (intDigits <= 0) {
        integer = "0";
        fraction = std::string(static_cast<size_t>(-intDigits), '0') + digits;
    } else if (static_cast<size_t>(intDigits) >= digits.size()) {
        // Large values need zeros after the 15 digits: 1e20 has 21 integer digits and gets 6.
        integer = digits + std::string(static_cast<size_t>(intDigits) - digits.size(), '0');
    } else {
        integer = digits.substr(0, static_cast<size_t>(intDigits));
        fraction = digits.substr(static_cast<size_t>(intDigits));
    }
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    // Comes before the sign is added, so -0.004 gives 0.
    if (integer == "0" && fraction.empty()) return "0";

    std::string text = _value < 0 ? "-" : "";
    text += integer;
    if (!fraction.empty()) text += "." + fraction;
    return text;
}

void MetricValueConverter::Write(OtelJsonWriter& _writer, double _value) { _writer.Raw(Format(_value)); }

}  // namespace Nuvio::Sdk::OpenTelemetry
