/*
 * Checks the text that metric numbers, labels and strings become in the JSON sent to telemetry
 * collectors. Numbers are tested alone first, then inside labels, where the label converter passes
 * floating-point values through the same number format. The string test covers escaping and broken
 * UTF-8. Results are compared as exact text, so a change of spacing or key order fails too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "sdk/foundation/Metrics/MetricLabel.h"
#include "sdk/telemetry/Json/OtelJsonWriter.h"
#include "sdk/telemetry/MetricLabelConverter.h"
#include "sdk/telemetry/MetricValueConverter.h"

using namespace Nuvio::Sdk::OpenTelemetry;
using Nuvio::Sdk::Metrics::MetricLabel;

namespace {

struct NumberCase {
    double value;
    const char* text;
};

TEST(MetricValueConverter, WritesAtMostTwoDecimalsWithoutExponent) {
    // Rounding starts from the 15-digit decimal form, not from the binary value. The double
    // nearest to 1.005 lies slightly below it and would round to 1; its 15-digit form is 1.005
    // exactly, which gives 1.01. The same limit turns 123456789012345678 into 123456789012346
    // followed by three zeros.
    const NumberCase cases[] = {
        // the pattern's own examples
        {3.14159, "3.14"},
        {2.0, "2"},
        {0.0001, "0"},
        {-2.5, "-2.5"},
        {7.999, "8"},
        {0.5, "0.5"},
        {0.1, "0.1"},
        {123.456, "123.46"},
        {-0.75, "-0.75"},
        {1234567.891, "1234567.89"},
        // halves of the 15-digit decimal form round away from zero
        {0.125, "0.13"},
        {-0.125, "-0.13"},
        {1.005, "1.01"},
        {2.675, "2.68"},
        {0.005, "0.01"},
        {0.995, "1"},
        {99.995, "100"},
        {0.0049, "0"},
        // zero and values that round to it never carry a sign
        {0.0, "0"},
        {-0.0, "0"},
        {-0.001, "0"},
        {-0.004999, "0"},
        // large values: plain digits, no grouping, no exponent, 15 significant digits
        {1e20, "100000000000000000000"},
        {123456789012345678.0, "123456789012346000"},
        {-1e15, "-1000000000000000"},
        {4294967296.5, "4294967296.5"},
        {1e-300, "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MetricValueConverter::Format(c.value), c.text) << "value " << c.value;
    }
}

// JSON has no literals for these values, so they are written as strings, and the quotes are part
// of the returned text.
TEST(MetricValueConverter, ValuesThatAreNotFiniteBecomeTheTextsCollectorsRead) {
    EXPECT_EQ(MetricValueConverter::Format(std::numeric_limits<double>::quiet_NaN()), "\"NaN\"");
    EXPECT_EQ(MetricValueConverter::Format(std::numeric_limits<double>::infinity()), "\"Infinity\"");
    EXPECT_EQ(MetricValueConverter::Format(-std::numeric_limits<double>::infinity()), "\"-Infinity\"");
}

TEST(MetricValueConverter, EveryWrittenNumberIsValidJson) {
    // The extremes matter here: 1e308 has to be written out as 309 digits, and 5e-324 is the
    // smallest positive double.
    for (double value : {1e308, -1e308, 5e-324, 0.015, 1.0 / 3.0, -123.455}) {
        const std::string text = MetricValueConverter::Format(value);
        EXPECT_TRUE(nlohmann::json::accept(text)) << text;
        EXPECT_EQ(text.find('e'), std::string::npos) << text;
    }
}

std::string LabelJson(const MetricLabel& label) {
    OtelJsonWriter writer;
    MetricLabelConverter::Write(writer, label);
    return writer.Take();
}

// Starts from a label that has only a key and lets the case set the fields directly, so several
// values can be present at once and their priority shows.
MetricLabel With(std::function<void(MetricLabel&)> set) {
    MetricLabel label("k");
    set(label);
    return label;
}

TEST(MetricLabelConverter, WritesTheFirstValueInPriorityOrder) {
    struct LabelCase {
        const char* name;
        MetricLabel label;
        const char* json;
    };
    // A value counts when it is set, not when it is true: a bool of false still wins over an int.
    // The float 0.1f widens to about 0.10000000149, and the two-decimal format brings it back to
    // 0.1. A long is written under doubleValue, unlike an int.
    const LabelCase cases[] = {
        {"string", MetricLabel("k", "v"), R"({"key":"k","value":{"stringValue":"v"}})"},
        {"string wins over every other value", With([](MetricLabel& l) {
             l.m_StringValue = "s";
             l.m_BoolValue = true;
             l.m_IntValue = 3;
         }),
         R"({"key":"k","value":{"stringValue":"s"}})"},
        {"no string, then bool", With([](MetricLabel& l) {
             l.m_BoolValue = false;
             l.m_IntValue = 3;
         }),
         R"({"key":"k","value":{"boolValue":false}})"},
        {"then int as an integer", With([](MetricLabel& l) {
             l.m_IntValue = -42;
             l.m_DoubleValue = 1.5;
         }),
         R"({"key":"k","value":{"intValue":-42}})"},
        {"float widened, through the number writer", With([](MetricLabel& l) {
             l.m_FloatValue = 0.5f;
             l.m_DoubleValue = 9.0;
         }),
         R"({"key":"k","value":{"doubleValue":0.5}})"},
        {"float of no exact binary form", With([](MetricLabel& l) { l.m_FloatValue = 0.1f; }),
         R"({"key":"k","value":{"doubleValue":0.1}})"},
        {"double", With([](MetricLabel& l) { l.m_DoubleValue = 3.14159; }),
         R"({"key":"k","value":{"doubleValue":3.14}})"},
        {"long as a double", With([](MetricLabel& l) { l.m_LongValue = 7; }),
         R"({"key":"k","value":{"doubleValue":7}})"},
        {"no value", MetricLabel("k"), R"({"key":"k","value":{}})"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LabelJson(c.label), c.json) << c.name;
    }
}

TEST(OtelJsonWriter, EscapesTextAndReplacesBytesThatAreNoUtf8) {
    // The valid two-byte and four-byte characters must pass through unchanged, while the quote,
    // the backslash and the control characters are escaped.
    const std::string text = std::string("q\"b\\n\n\t\x01 \xC3\xA9 \xF0\x9F\x98\x80 ") + "\xFF" + "\xC3" + "x" +
                             "\xED\xA0\x80";  // a lone byte, a cut sequence, an encoded surrogate
    OtelJsonWriter writer;
    writer.String(text);
    const std::string json = writer.Take();
    // Five replacement characters are expected: one for the lone byte, one for the cut sequence
    // and one for each of the surrogate's three bytes. The x after the cut sequence must survive.
    EXPECT_EQ(json, "\"q\\\"b\\\\n\\n\\t\\u0001 \xC3\xA9 \xF0\x9F\x98\x80 \xEF\xBF\xBD\xEF\xBF\xBDx"
                    "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\"");
    EXPECT_TRUE(nlohmann::json::accept(json));
}

}  // namespace
