#pragma once

#include <functional>
#include <memory>

namespace Nuvio::Sdk::OpenTelemetry {

// Gives an exporter the configuration it currently uses (null counts as the defaults).
// Called from the exporter's own threads, so it must be safe to call from any thread.
template <class T>
using ConfigReader = std::function<std::shared_ptr<const T>()>;

}  // namespace Nuvio::Sdk::OpenTelemetry
