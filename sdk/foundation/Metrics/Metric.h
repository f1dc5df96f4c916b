#pragma once

#include <optional>
#include <string>
#include <utility>

namespace Nuvio::Sdk::Metrics {

// A metric as the service defines it: a name and an optional unit; no description.
class Metric {
public:
    Metric() = default;
    explicit Metric(std::string _name, std::optional<std::string> _unit = std::nullopt)
        : m_Name(std::move(_name)), m_Unit(std::move(_unit)) {}

    const std::string& Name() const { return m_Name; }
    const std::optional<std::string>& Unit() const { return m_Unit; }

    bool operator==(const Metric&) const = default;

private:
    std::string m_Name;
    std::optional<std::string> m_Unit;
};

}  // namespace Nuvio::Sdk::Metrics
