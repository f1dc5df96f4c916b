/*
 * Builds labels that carry a name and at most one value; the Make shorthands wrap the matching
 * constructor in a shared pointer to const.
 */
#include "sdk/foundation/Metrics/MetricLabel.h"

#include <utility>

namespace Nuvio::Sdk::Metrics {

MetricLabel::MetricLabel(std::string _name) : m_Name(std::move(_name)) {}
MetricLabel::MetricLabel(std::string _name, bool _value) : m_Name(std::move(_name)), m_BoolValue(_value) {}
MetricLabel::MetricLabel(std::string _name, std::string _value)
    : m_Name(std::move(_name)), m_StringValue(std::move(_value)) {}
MetricLabel::MetricLabel(std::string _name, const char* _value) : m_Name(std::move(_name)) {
    // A null pointer leaves the label without a value, because a std::string must not be built
    // from null.
    if (_value) m_StringValue = std::string(_value);
}

MetricLabelPtr MetricLabel::Make(std::string _name, std::string _value) {
    return std::make_shared<MetricLabel>(std::move(_name), std::move(_value));
}
MetricLabelPtr MetricLabel::Make(std::string _name, const char* _value) {
    // Passed on as a pointer so that the constructor's null check applies.
    return std::make_shared<MetricLabel>(std::move(_name), _value);
}
MetricLabelPtr MetricLabel::Make(std::string _name, bool _value) {
    return std::make_shared<MetricLabel>(std::move(_name), _value);
}

}  // namespace Nuvio::Sdk::Metrics
