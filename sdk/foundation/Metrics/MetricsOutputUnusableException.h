#pragma once

#include <stdexcept>
#include <string>

namespace Nuvio::Sdk::Metrics {

// Thrown by an output that can no longer work; the service drops it for good.
class MetricsOutputUnusableException : public std::runtime_error {
public:
    explicit MetricsOutputUnusableException(const std::string& _message) : std::runtime_error(_message) {}
};

}  // namespace Nuvio::Sdk::Metrics
