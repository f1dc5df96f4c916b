/*
 * Queues log entries from any thread and delivers them in batches to the registered outputs. A
 * logger builds an entry, Enqueue runs the filters and appends it to the pending list, and Flush,
 * called by the worker or directly, hands the list to the outputs. Entries logged before
 * Initialize wait in the queue; after Shutdown loggers write to the console instead. Filters and
 * outputs are called without the state mutex, since they may log themselves and that mutex is not
 * recursive.
 */
#include "sdk/foundation/Logging/LoggingSystem.h"

#include <algorithm>
#include <set>
#include <typeinfo>

#include "sdk/foundation/Logging/LoggerFactory.h"

namespace Nuvio::Sdk::Logging {

// Held by shared pointer in the system and by weak pointer in its loggers, so a logger may outlive
// the system.
struct LoggingSystem::State {
    mutable std::mutex mutex;
    std::vector<LogMessage> pending;
    std::vector<std::shared_ptr<ILogOutput>> outputs;
    std::vector<LogFilter> filters;
    // Identities of outputs whose push errors were already reported; the pointers are compared,
    // not dereferenced.
    std::set<const ILogOutput*> reportedFailures;
    bool initialized = false;
    bool shutDown = false;

    // Returns false once the system is shut down (the caller then writes to the console).
    bool Enqueue(LogMessage message) {
        std::vector<LogFilter> currentFilters;
        {
            std::lock_guard lock(mutex);
            if (shutDown) return false;
            // The copy lets the filters run after the mutex is released.
            currentFilters = filters;
        }
        for (auto& filter : currentFilters) {
            bool keep = true;
            try {
                keep = filter(message);
            } catch (...) {
                keep = true;  // a broken filter keeps the entry rather than losing it
            }
            // The first rejection settles it and later filters are skipped. The entry is still
            // queued, because some outputs consume discarded entries.
            if (!keep) {
                message.IsDiscarded = true;
                break;
            }
        }
        std::lock_guard lock(mutex);
        // Checked again because Shutdown may have run while the filters did. Once the flag is set
        // nothing joins the queue, so an entry cannot slip in behind the final flush.
        if (shutDown) return false;
        pending.push_back(std::move(message));
        return true;
    }
};

namespace {

class SystemLogger final : public ILogger {
public:
    SystemLogger(std::weak_ptr<LoggingSystem::State> state, std::string category)
        : m_state(std::move(state)), m_category(std::move(category)) {}

    void Log(LogLevel level, std::string_view message, std::string_view context,
             std::exception_ptr exception) override {
        try {
            LogMessage entry;
            entry.Message = std::string(message);
            entry.Level = level;
            entry.SourceCategories = {m_category};
            entry.Context = std::string(context);
            // Copied, not moved: the console path below still needs the original arguments after
            // the entry has been given away.
            entry.Exception = exception;
            entry.Timestamp = std::chrono::system_clock::now();
            auto state = m_state.lock();
            if (state && state->Enqueue(std::move(entry))) return;
            m_console.Log(level, message, context, exception);
        } catch (...) {
            // a logger never throws to its caller
        }
    }

private:
    std::weak_ptr<LoggingSystem::State> m_state;
    std::string m_category;
    ConsoleLogger m_console;
};

std::string TypeNameOf(const ILogOutput& output) { return LoggerFactory::TypeName(typeid(output)); }

}  // namespace

LoggingSystem::LoggingSystem(LoggingSystemOptions options)
    : m_options(options), m_state(std::make_shared<State>()) {
    // Needs m_state to exist already. The system's own errors take the same queue as everyone
    // else's entries.
    m_logger = Create(c_OwnCategory);
}

LoggingSystem::~LoggingSystem() { Shutdown(); }

void LoggingSystem::AddOutput(std::shared_ptr<ILogOutput> output) {
    if (!output) return;
    bool initialized;
    {
        std::lock_guard lock(m_state->mutex);
        initialized = m_state->initialized;
        if (!initialized) {
            m_state->outputs.push_back(std::move(output));
            return;
        }
    }
    // Initialized outside the mutex, since InitializeOutput may log and Enqueue takes the same
    // mutex. An output that declares itself unusable leaves this list empty and is not added.
    std::vector<std::shared_ptr<ILogOutput>> usable;
    InitializeOutput(output, usable);
    std::lock_guard lock(m_state->mutex);
    for (auto& o : usable) m_state->outputs.push_back(std::move(o));
}

void LoggingSystem::AddFilter(LogFilter filter) {
    if (!filter) return;
    std::lock_guard lock(m_state->mutex);
    m_state->filters.push_back(std::move(filter));
}

void LoggingSystem::InitializeOutput(const std::shared_ptr<ILogOutput>& output,
                                     std::vector<std::shared_ptr<ILogOutput>>& usable) {
    try {
        output->Initialize();
        usable.push_back(output);
    } catch (const LogOutputUnusableException&) {
        m_logger->LogError("Cannot initialize log output of type " + TypeNameOf(*output), std::current_exception());
    } catch (...) {
        // Not declared unusable: keep it and let it try again at every push.
        m_logger->LogError("Unexpected error while initializing log output of type " + TypeNameOf(*output),
                           std::current_exception());
        usable.push_back(output);
    }
}

void LoggingSystem::Initialize() {
    std::vector<std::shared_ptr<ILogOutput>> toInitialize;
    {
        std::lock_guard lock(m_state->mutex);
        // A repeated call, or one after Shutdown, does nothing, so no second worker is started.
        if (m_state->initialized || m_state->shutDown) return;
        toInitialize = m_state->outputs;
    }
    std::vector<std::shared_ptr<ILogOutput>> usable;
    for (auto& output : toInitialize) InitializeOutput(output, usable);
    {
        std::lock_guard lock(m_state->mutex);
        // Outputs added while we were initialising are kept after the initialised ones.
        for (auto& o : m_state->outputs)
            if (std::find(toInitialize.begin(), toInitialize.end(), o) == toInitialize.end()) usable.push_back(o);
        m_state->outputs = std::move(usable);
        m_state->initialized = true;
    }
    // Without the worker, entries are delivered only when Flush or Shutdown is called.
    if (m_options.StartWorker) {
        std::lock_guard lock(m_workerMutex);
        m_stopWorker = false;
        m_worker = std::thread([this] { WorkerLoop(); });
    }
}

void LoggingSystem::WorkerLoop() {
    std::unique_lock lock(m_workerMutex);
    while (!m_stopWorker) {
        // Returns after the interval or as soon as a stop is signalled; the predicate filters out
        // spurious wake-ups.
        m_workerWake.wait_for(lock, m_options.FlushInterval, [this] { return m_stopWorker; });
        if (m_stopWorker) break;
        // Released during the flush so that Shutdown can set the stop flag while an output is
        // slow. The loop condition sees the flag after relocking.
        lock.unlock();
        Flush();
        lock.lock();
    }
}

void LoggingSystem::Flush() {
    // Held for the whole delivery, so two flushes cannot overlap and batches reach the outputs in
    // order. Logging goes on meanwhile, as it needs only the state mutex.
    std::lock_guard flushLock(m_flushMutex);
    std::vector<LogMessage> batch;
    std::vector<std::shared_ptr<ILogOutput>> outputs;
    {
        std::lock_guard lock(m_state->mutex);
        if (!m_state->initialized) return;  // entries wait for Initialize
        // Leaves the queue empty; entries logged during delivery, including the errors reported
        // below, wait for the next flush.
        batch.swap(m_state->pending);
        outputs = m_state->outputs;
    }
    if (batch.empty()) return;

    std::vector<LogMessage> kept;
    bool anyDiscarded = false;
    for (auto& m : batch) {
        if (m.IsDiscarded) anyDiscarded = true;
        else kept.push_back(m);
    }

    std::vector<const ILogOutput*> unusable;
    for (auto& output : outputs) {
        // For five entries with two discarded, a consumer of discarded entries gets five and other
        // outputs get three. If none was discarded, all outputs share the full batch.
        const auto& messages = output->ConsumesDiscardedLogs() || !anyDiscarded ? batch : kept;
        // Happens when every entry was discarded and the output does not want those.
        if (messages.empty()) continue;
        try {
            output->Push(messages);
        } catch (const LogOutputUnusableException&) {
            m_logger->LogError("Log output of type " + TypeNameOf(*output) +
                               " threw a LogOutputUnusableException, removing it from log output list.");
            unusable.push_back(output.get());
        } catch (...) {
            // Kept: reported once so that a failing output cannot flood the log with its own errors.
            bool first;
            {
                std::lock_guard lock(m_state->mutex);
                // insert reports true only the first time this pointer is added, so later failures
                // of the same output stay silent.
                first = m_state->reportedFailures.insert(output.get()).second;
            }
            if (first)
                m_logger->LogError("Unexpected error while pushing logs to output of type " + TypeNameOf(*output),
                                   std::current_exception());
        }
    }
    if (!unusable.empty()) {
        std::lock_guard lock(m_state->mutex);
        auto& list = m_state->outputs;
        // Removes by identity from the live list instead of storing the snapshot back, which would
        // lose outputs added during delivery. The snapshot keeps the raw pointers valid until
        // here.
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](const std::shared_ptr<ILogOutput>& o) {
                                      return std::find(unusable.begin(), unusable.end(), o.get()) != unusable.end();
                                  }),
                   list.end());
    }
}

// The order matters: stop and join the worker, close the queue, then deliver what is left. A
// second call finds no thread to join.
void LoggingSystem::Shutdown() {
    {
        std::lock_guard lock(m_workerMutex);
        m_stopWorker = true;
    }
    m_workerWake.notify_all();
    // A thread cannot join itself, so a call from the worker, for instance out of an output's
    // Push, skips the join.
    if (m_worker.joinable() && m_worker.get_id() != std::this_thread::get_id()) m_worker.join();
    {
        std::lock_guard lock(m_state->mutex);
        m_state->shutDown = true;  // later entries go to the console
    }
    Flush();
}

std::shared_ptr<ILogger> LoggingSystem::Create(std::string_view category) {
    return std::make_shared<SystemLogger>(m_state, std::string(category));
}

size_t LoggingSystem::OutputCount() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->outputs.size();
}

bool LoggingSystem::IsInitialized() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->initialized;
}

LogFilter LoggingSystem::MinimumLevel(LogLevel level) {
    // Compares the numeric levels: with Warning (2000) as the minimum, Info (1000) is rejected and
    // Error (3000) is kept.
    return [level](const LogMessage& m) { return static_cast<int32_t>(m.Level) >= static_cast<int32_t>(level); };
}

}  // namespace Nuvio::Sdk::Logging
