/*
 * Holds the shared list of metrics outputs and sends metric events and recorder-creation notices
 * to them. Dispatch and AnnounceCreation work on a snapshot of the list, so outputs are called
 * without the mutex held. An output that throws MetricsOutputUnusableException is flagged through
 * its entry, then filtered out of the list once the loop ends. Other exceptions are logged and
 * leave the output in place. Both logger and outputs must be set before the first event, because
 * they are dereferenced without a null check.
 */
#pragma once

// Internal to the metrics service and its recorders.

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sdk/foundation/Logging/ILogger.h"
#include "sdk/foundation/Metrics/IMetricsOutput.h"
#include "sdk/foundation/Metrics/MetricEventFilter.h"
#include "sdk/foundation/Metrics/MetricEventProcessingException.h"
#include "sdk/foundation/Metrics/MetricsOutputUnusableException.h"
#include "sdk/foundation/Reflection/TypeName.h"

namespace Nuvio::Sdk::Metrics {

namespace detail {

// Entries are shared between list versions, so setting `removed` is seen at once by a thread still
// looping over an older snapshot.
struct OutputEntry {
    explicit OutputEntry(std::shared_ptr<IMetricsOutput> _output) : output(std::move(_output)) {}
    std::shared_ptr<IMetricsOutput> output;
    std::atomic<bool> removed{false};
};

using OutputList = std::vector<std::shared_ptr<OutputEntry>>;

struct MetricsServiceState {
    std::shared_ptr<Logging::ILogger> logger;
    MetricEventFilter filter;

    mutable std::mutex mutex;
    std::shared_ptr<const OutputList> outputs;  // replaced, never changed in place
    MetricLabels globalLabels;

    // The copied pointer keeps this list version alive after the lock is released, even if another
    // thread replaces `outputs` meanwhile.
    std::shared_ptr<const OutputList> Snapshot() const {
        std::lock_guard lock(mutex);
        return outputs;
    }

    static std::string NameOf(const OutputEntry& entry) { return Foundation::TypeName::Of(*entry.output); }

    // Logs the unusable-output warning once per output; it receives nothing afterwards.
    void MarkUnusable(OutputEntry& entry, const std::string& message) {
        // exchange returns the previous value, so when two threads fail on the same output only
        // the first one logs.
        if (entry.removed.exchange(true)) return;
        logger->LogWarning("Metrics output " + NameOf(entry) + " is now unusable: " + message + ". Removing it.");
    }

    void DropRemoved() {
        std::lock_guard lock(mutex);
        auto next = std::make_shared<OutputList>();
        // Filters the current list rather than the caller's snapshot, so an output installed since
        // that snapshot is kept.
        for (const auto& entry : *outputs)
            if (!entry->removed.load()) next->push_back(entry);
        // With three outputs and one flagged, two remain and the list is replaced. A second thread
        // arriving later compares two with two and leaves it alone.
        if (next->size() != outputs->size()) outputs = std::move(next);
    }

    void Dispatch(const std::shared_ptr<const Metric>& metric, double value, MetricLabels labels) {
        auto snapshot = Snapshot();
        if (snapshot->empty()) return;
        const MetricEvent event(metric, value, std::move(labels));
        bool anyRemoved = false;
        for (const auto& entry : *snapshot) {
            if (entry->removed.load()) continue;
            try {
                // The local holds the ruleset for as long as the filter uses the raw pointer.
                auto ruleset = entry->output->FilteringRuleset();
                if (filter.Blocks(ruleset.get(), event)) continue;
                entry->output->Record(event);
            } catch (const MetricEventProcessingException& e) {
                logger->LogWarning("Ill formed event according to output " + NameOf(*entry) + ": " + e.what() + ".");
            } catch (const MetricsOutputUnusableException& e) {
                MarkUnusable(*entry, e.what());
                anyRemoved = true;
            } catch (...) {
                logger->LogError("Unexpected error while pushing metric event in " + NameOf(*entry) + ".",
                                 std::current_exception());
            }
        }
        if (anyRemoved) DropRemoved();
    }

    // No filter is applied here, and a MetricEventProcessingException has no handler of its own,
    // so it is logged as an unexpected error.
    void AnnounceCreation(const Metric& metric, bool counter) {
        auto snapshot = Snapshot();
        bool anyRemoved = false;
        for (const auto& entry : *snapshot) {
            if (entry->removed.load()) continue;
            try {
                if (counter)
                    entry->output->RegisterCounterMetricCreation(metric);
                else
                    entry->output->RegisterGaugeMetricCreation(metric);
            } catch (const MetricsOutputUnusableException& e) {
                MarkUnusable(*entry, e.what());
                anyRemoved = true;
            } catch (...) {
                logger->LogError(
                    "Unexpected error while recording metrics recorder creation in " + NameOf(*entry) + ".",
                    std::current_exception());
            }
        }
        if (anyRemoved) DropRemoved();
    }
};

}  // namespace detail

}  // namespace Nuvio::Sdk::Metrics
