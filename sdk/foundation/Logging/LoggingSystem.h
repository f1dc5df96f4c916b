#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "sdk/foundation/Logging/ILogOutput.h"
#include "sdk/foundation/Logging/ILogger.h"

namespace Nuvio::Sdk::Logging {

// Decides whether an entry is kept (true) or discarded (false).
using LogFilter = std::function<bool(const LogMessage&)>;

struct LoggingSystemOptions {
    // How often the worker pushes the gathered entries to the outputs.
    std::chrono::milliseconds FlushInterval{100};
    // Off in tests that drive Flush() themselves.
    bool StartWorker = true;
};

// The SDK's logging system: a logger factory whose loggers queue entries, and a worker
// thread that pushes the queued entries to every output each flush interval. Outputs that
// declare themselves unusable (LogOutputUnusableException) are logged and removed.
// Loggers may be used from any thread, also after the system is shut down (they then
// write to the engine console).
class LoggingSystem final : public ILoggerFactory {
public:
    static constexpr const char* c_OwnCategory = "Nuvio.Sdk.Logging.LoggingSystem";

    explicit LoggingSystem(LoggingSystemOptions options = {});
    ~LoggingSystem() override;
    LoggingSystem(const LoggingSystem&) = delete;
    LoggingSystem& operator=(const LoggingSystem&) = delete;

    // An output added after Initialize is initialised at once.
    void AddOutput(std::shared_ptr<ILogOutput> output);
    void AddFilter(LogFilter filter);

    // Initialises every output once (dropping those that are unusable) and starts the worker.
    void Initialize();
    // Pushes what is queued now to the outputs, on the calling thread.
    void Flush();
    // Final flush; stops the worker. Later entries go to the engine console.
    void Shutdown();

    std::shared_ptr<ILogger> Create(std::string_view category) override;

    size_t OutputCount() const;
    bool IsInitialized() const;

    // Keeps entries at or above the level.
    static LogFilter MinimumLevel(LogLevel level);

    struct State;

private:
    void WorkerLoop();
    void InitializeOutput(const std::shared_ptr<ILogOutput>& output, std::vector<std::shared_ptr<ILogOutput>>& usable);

    LoggingSystemOptions m_options;
    std::shared_ptr<State> m_state;
    std::shared_ptr<ILogger> m_logger;
    std::mutex m_flushMutex;  // one flush at a time
    std::thread m_worker;
    std::mutex m_workerMutex;
    std::condition_variable m_workerWake;
    bool m_stopWorker = false;
};

}  // namespace Nuvio::Sdk::Logging
