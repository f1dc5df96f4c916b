/*
 * Holds the process-wide default recorder factory behind a mutex, starting with a no-op one so
 * that callers get a usable factory before any service is installed.
 */
#include "sdk/foundation/Metrics/IMetricRecorderFactory.h"

#include <mutex>

#include "sdk/foundation/Metrics/NoMetricsRecorderFactory.h"

namespace Nuvio::Sdk::Metrics {

namespace {
std::mutex g_defaultMutex;
// Never destroyed: recorders may be made from threads still running at exit.
std::shared_ptr<IMetricRecorderFactory>& DefaultSlot() {
    static auto* slot = new std::shared_ptr<IMetricRecorderFactory>(std::make_shared<NoMetricsRecorderFactory>());
    return *slot;
}
}  // namespace

std::shared_ptr<IMetricRecorderFactory> IMetricRecorderFactory::Default() {
    // The pointer is copied under the lock, so a concurrent SetDefault cannot free the factory the
    // caller receives.
    std::lock_guard lock(g_defaultMutex);
    return DefaultSlot();
}

void IMetricRecorderFactory::SetDefault(std::shared_ptr<IMetricRecorderFactory> _factory) {
    if (!_factory) _factory = std::make_shared<NoMetricsRecorderFactory>();
    std::lock_guard lock(g_defaultMutex);
    DefaultSlot() = std::move(_factory);
}

}  // namespace Nuvio::Sdk::Metrics
