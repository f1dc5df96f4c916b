#pragma once

#include <stdexcept>
#include <string>

namespace Nuvio::Sdk::Metrics {

// Thrown by an output for one event it cannot handle; the output stays.
class MetricEventProcessingException : public std::runtime_error {
public:
    explicit MetricEventProcessingException(const std::string& _message) : std::runtime_error(_message) {}
};

}  // namespace Nuvio::Sdk::Metrics
