#pragma once

// Shared by the benchmarks that print a figure next to a baseline from the same run: the
// engine's empty frame over a number of objects, and a main() that prints ratio lines after
// the usual table.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Runtime.h"

namespace benchsupport {

constexpr double c_Frame = 1.0 / 60.0;

// Frames of the engine over `objects` empty objects, nothing else to do.
inline void RunEmptyFrames(benchmark::State& state, size_t objects) {
    engine::Runtime runtime;
    for (size_t i = 0; i < objects; ++i) engine::GameObject::Create("Empty");
    runtime.Step(c_Frame);
    for (auto _ : state) runtime.Step(c_Frame);
    state.counters["objects"] = static_cast<double>(objects);
}

// The wall time per iteration of each benchmark that ran, by name, in microseconds when the
// benchmarks report in microseconds.
class Figures {
public:
    std::optional<double> Get(const std::string& name) const {
        auto it = m_perIteration.find(name);
        return it == m_perIteration.end() ? std::nullopt : std::optional<double>(it->second);
    }
    // Both figures, when both ran and the baseline is above zero.
    std::optional<std::pair<double, double>> Pair(const std::string& figure, const std::string& baseline) const {
        auto a = Get(figure), b = Get(baseline);
        if (!a || !b || *b <= 0.0) return std::nullopt;
        return std::make_pair(*a, *b);
    }

private:
    friend class SideBySideReporter;
    std::map<std::string, double> m_perIteration;
};

// A line printed after the table: "<label> = N.NNx <detail>" when both figures ran, where
// detail is made from the two figures (figure, baseline).
struct Ratio {
    std::string figure;
    std::string baseline;
    std::string label;
    std::function<std::string(double, double)> detail;
};

// printf into a string, for the detail texts.
template <class... Args>
std::string Format(const char* format, Args... args) {
    int size = std::snprintf(nullptr, 0, format, args...);
    std::string out(size > 0 ? static_cast<size_t>(size) : 0, '\0');
    if (size > 0) std::snprintf(out.data(), out.size() + 1, format, args...);
    return out;
}

class SideBySideReporter : public benchmark::ConsoleReporter {
public:
    SideBySideReporter(std::vector<Ratio> ratios, std::function<void(const Figures&)> extra)
        : m_ratios(std::move(ratios)), m_extra(std::move(extra)) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !run.error_occurred)
                m_figures.m_perIteration[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const Ratio& r : m_ratios)
            if (auto both = m_figures.Pair(r.figure, r.baseline))
                std::printf("%s = %.2fx %s\n", r.label.c_str(), both->first / both->second,
                            r.detail ? r.detail(both->first, both->second).c_str() : "");
        if (m_extra) m_extra(m_figures);
        std::fflush(stdout);
    }

private:
    std::vector<Ratio> m_ratios;
    std::function<void(const Figures&)> m_extra;
    Figures m_figures;
};

// Runs the benchmarks the command line selects, then prints the ratio lines and whatever
// `extra` prints from the figures.
inline int RunSideBySide(int argc, char** argv, std::vector<Ratio> ratios,
                         std::function<void(const Figures&)> extra = {}) {
    benchmark::Initialize(&argc, argv);
    SideBySideReporter reporter(std::move(ratios), std::move(extra));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace benchsupport
