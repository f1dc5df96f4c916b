/*
 * Stores a label's name and one optional per value type, and answers the label accessors from
 * them. The constructors set at most the bool or the string value; other types are set through the
 * public fields. Make returns pointers to const, so numeric values have to be written before a
 * label is shared that way.
 */
#pragma once

#include <string>

#include "sdk/foundation/Metrics/IMetricLabel.h"

namespace Nuvio::Sdk::Metrics {

// The plain label record.
class MetricLabel final : public IMetricLabel {
public:
    explicit MetricLabel(std::string _name);
    MetricLabel(std::string _name, bool _value);
    MetricLabel(std::string _name, std::string _value);
    // Without this a string literal would pick the bool constructor.
    MetricLabel(std::string _name, const char* _value);

    // Shorthands for the common cases.
    static MetricLabelPtr Make(std::string _name, std::string _value);
    // Needed for the same reason as the pointer constructor: pointer to bool is a standard
    // conversion and outranks the one to std::string.
    static MetricLabelPtr Make(std::string _name, const char* _value);
    static MetricLabelPtr Make(std::string _name, bool _value);

    const std::string& Name() const override { return m_Name; }
    std::optional<std::string> StringValue() const override { return m_StringValue; }
    std::optional<int32_t> IntValue() const override { return m_IntValue; }
    std::optional<double> DoubleValue() const override { return m_DoubleValue; }
    std::optional<float> FloatValue() const override { return m_FloatValue; }
    std::optional<bool> BoolValue() const override { return m_BoolValue; }
    std::optional<int64_t> LongValue() const override { return m_LongValue; }

    std::string m_Name;
    // Setting one value does not clear another, so code that writes these fields keeps to a single
    // one itself.
    std::optional<std::string> m_StringValue;
    std::optional<int32_t> m_IntValue;
    std::optional<double> m_DoubleValue;
    std::optional<float> m_FloatValue;
    std::optional<bool> m_BoolValue;
    std::optional<int64_t> m_LongValue;
};

}  // namespace Nuvio::Sdk::Metrics
