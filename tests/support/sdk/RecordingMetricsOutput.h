/*
 * Records metric registrations, events, global labels and initialize calls, and fails on request.
 * A test first scripts a ruleset or a Failure, lets the code under test call the output, then
 * reads back copies of what arrived. Scripting, recording and reading share one mutex, so they may
 * happen on different threads. A scripted failure stays in force until it is set to another value,
 * with None turning it off.
 */
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "sdk/foundation/Metrics/IMetricsOutput.h"
#include "sdk/foundation/Metrics/MetricEventProcessingException.h"
#include "sdk/foundation/Metrics/MetricsOutputUnusableException.h"

namespace Nuvio::Sdk::Testing {

// A metrics output that keeps everything it is given (any thread) and can be scripted to
// filter or to fail, for tests of anything that records metrics.
class RecordingMetricsOutput : public Metrics::IMetricsOutput {
public:
    // Unusable and IllFormed map to the two metrics exception types, Unexpected to a plain
    // std::runtime_error; see MakeFailure.
    enum class Failure { None, Unusable, IllFormed, Unexpected };

    std::shared_ptr<const Metrics::FilterRuleset> FilteringRuleset() const override {
        std::lock_guard lock(m_mutex);
        return m_ruleset;
    }
    void SetGlobalLabels(Metrics::MetricLabels labels) override {
        std::lock_guard lock(m_mutex);
        // Appended rather than replaced, so the whole history of label updates can be checked in
        // order.
        m_globalLabels.push_back(std::move(labels));
    }
    platform::Task<void> Initialize() override {
        // Copied under the lock so that the task is built after the lock is released.
        Failure failure;
        {
            std::lock_guard lock(m_mutex);
            ++m_initializeCalls;
            failure = m_initializeFailure;
        }
        if (failure == Failure::None) return platform::Task<void>::CompletedTask();
        // The failure travels inside the returned task; unlike the register and record calls, this
        // one doesn't throw it directly.
        return platform::Task<void>::FromException(MakeFailure(failure, "init failed"));
    }
    void RegisterGaugeMetricCreation(const Metrics::Metric& metric) override {
        std::lock_guard lock(m_mutex);
        m_gauges.push_back(metric);
        // The metric is stored before the throw, so a refused registration still appears in
        // Gauges. Counters work the same way.
        Throw(m_registerFailure, "register failed");
    }
    void RegisterCounterMetricCreation(const Metrics::Metric& metric) override {
        std::lock_guard lock(m_mutex);
        m_counters.push_back(metric);
        Throw(m_registerFailure, "register failed");
    }
    void Record(const Metrics::MetricEvent& event) override {
        std::lock_guard lock(m_mutex);
        m_events.push_back(event);
        // Thrown after storing, so Events also holds the events whose recording failed. The lock
        // is released as the exception leaves.
        Throw(m_recordFailure, "record failed");
    }

    // Scripting
    void SetRuleset(std::shared_ptr<const Metrics::FilterRuleset> ruleset) {
        std::lock_guard lock(m_mutex);
        m_ruleset = std::move(ruleset);
    }
    void FailRecord(Failure failure) {
        std::lock_guard lock(m_mutex);
        m_recordFailure = failure;
    }
    void FailInitialize(Failure failure) {
        std::lock_guard lock(m_mutex);
        m_initializeFailure = failure;
    }
    void FailRegister(Failure failure) {
        std::lock_guard lock(m_mutex);
        m_registerFailure = failure;
    }

    // Reading
    std::vector<Metrics::MetricEvent> Events() const {
        std::lock_guard lock(m_mutex);
        return m_events;
    }
    // The events of one metric name, in order.
    std::vector<Metrics::MetricEvent> EventsOf(const std::string& name) const {
        std::lock_guard lock(m_mutex);
        std::vector<Metrics::MetricEvent> out;
        for (const auto& e : m_events)
            if (e.Metric().Name() == name) out.push_back(e);
        return out;
    }
    std::vector<Metrics::Metric> Gauges() const {
        std::lock_guard lock(m_mutex);
        return m_gauges;
    }
    std::vector<Metrics::Metric> Counters() const {
        std::lock_guard lock(m_mutex);
        return m_counters;
    }
    std::vector<Metrics::MetricLabels> GlobalLabelUpdates() const {
        std::lock_guard lock(m_mutex);
        return m_globalLabels;
    }
    int InitializeCalls() const {
        std::lock_guard lock(m_mutex);
        return m_initializeCalls;
    }

    // "name=value" for each label of an event (string, bool, int, long or double values).
    static std::vector<std::string> LabelTexts(const Metrics::MetricEvent& event) {
        return LabelTexts(event.Labels());
    }
    static std::vector<std::string> LabelTexts(const Metrics::MetricLabels& labels) {
        std::vector<std::string> out;
        for (const auto& l : labels) {
            std::string value;
            // Each branch tests whether a value is present, not whether it is truthy, so a false
            // bool gives "name=false" and an int 0 gives "name=0". The first kind present wins.
            if (auto s = l->StringValue()) value = *s;
            else if (auto b = l->BoolValue()) value = *b ? "true" : "false";
            else if (auto i = l->IntValue()) value = std::to_string(*i);
            else if (auto g = l->LongValue()) value = std::to_string(*g);
            else if (auto d = l->DoubleValue()) value = std::to_string(*d);
            // A label with none of these kinds comes out as "name=" with nothing after it.
            out.push_back(l->Name() + "=" + value);
        }
        return out;
    }

private:
    // Builds the exception without throwing it, so that Initialize can put it in a task and Throw
    // can raise it. None gives a null pointer.
    static std::exception_ptr MakeFailure(Failure failure, const std::string& message) {
        switch (failure) {
            case Failure::Unusable: return std::make_exception_ptr(Metrics::MetricsOutputUnusableException(message));
            case Failure::IllFormed: return std::make_exception_ptr(Metrics::MetricEventProcessingException(message));
            case Failure::Unexpected: return std::make_exception_ptr(std::runtime_error(message));
            case Failure::None: break;
        }
        return nullptr;
    }
    static void Throw(Failure failure, const std::string& message) {
        // The null check is required: std::rethrow_exception must not be given a null pointer.
        if (auto error = MakeFailure(failure, message)) std::rethrow_exception(error);
    }

    mutable std::mutex m_mutex;
    std::shared_ptr<const Metrics::FilterRuleset> m_ruleset;
    Failure m_recordFailure = Failure::None;
    Failure m_initializeFailure = Failure::None;
    Failure m_registerFailure = Failure::None;
    std::vector<Metrics::MetricEvent> m_events;
    std::vector<Metrics::Metric> m_gauges;
    std::vector<Metrics::Metric> m_counters;
    std::vector<Metrics::MetricLabels> m_globalLabels;
    int m_initializeCalls = 0;
};

}  // namespace Nuvio::Sdk::Testing
