/*
 * Keeps one editable label list behind a mutex and publishes an immutable copy of it after each
 * change.
 */
#include "sdk/telemetry/Logs/OtelResourceLabels.h"

#include <atomic>

namespace Nuvio::Sdk::OpenTelemetry {

namespace {
std::atomic<std::shared_ptr<const Metrics::MetricLabels>> g_Snapshot{std::make_shared<const Metrics::MetricLabels>()};
}

std::mutex OtelResourceLabels::Gate;
Metrics::MetricLabels OtelResourceLabels::Labels;

Metrics::MetricLabels OtelResourceLabels::Snapshot() { return *g_Snapshot.load(); }

// A null label is ignored, so the loop may dereference each stored entry.
void OtelResourceLabels::AddOrUpdate(Metrics::MetricLabelPtr _label) {
    if (!_label) return;
    std::lock_guard lock(Gate);
    bool replaced = false;
    for (auto& label : Labels) {
        if (label->Name() == _label->Name()) {
            // Copies rather than moves, since the loop goes on comparing with _label.
            label = _label;
            replaced = true;
        }
    }
    if (!replaced) Labels.push_back(std::move(_label));
    // Published while Gate is still held, so that snapshots appear in the order of the edits; a
    // reader with the older one keeps it unchanged.
    g_Snapshot.store(std::make_shared<const Metrics::MetricLabels>(Labels));
}

void OtelResourceLabels::Clear() {
    std::lock_guard lock(Gate);
    Labels.clear();
    g_Snapshot.store(std::make_shared<const Metrics::MetricLabels>());
}

}  // namespace Nuvio::Sdk::OpenTelemetry
