#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "sdk/foundation/Logging/ILogOutput.h"

namespace Nuvio::Sdk::Testing {

// A log output that keeps every entry it is pushed, for tests. It can be told to declare
// itself unusable at Initialize or at the next Push, or to throw another error from Push.
class RecordingLogOutput : public Logging::ILogOutput {
public:
    explicit RecordingLogOutput(bool consumesDiscarded = false) : m_consumesDiscarded(consumesDiscarded) {}

    bool ConsumesDiscardedLogs() const override { return m_consumesDiscarded; }
    void Initialize() override;
    void Push(const std::vector<Logging::LogMessage>& messages) override;

    std::vector<Logging::LogMessage> Messages() const;
    std::vector<std::string> Texts() const;
    size_t PushCount() const;
    int InitializeCount() const;
    // Waits (up to the timeout) until at least `count` entries arrived.
    bool WaitForMessages(size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;

    bool m_UnusableAtInitialize = false;
    bool m_UnusableAtPush = false;
    bool m_ThrowOtherAtPush = false;

private:
    bool m_consumesDiscarded;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_arrived;
    std::vector<Logging::LogMessage> m_messages;
    size_t m_pushes = 0;
    int m_initializes = 0;
};

}  // namespace Nuvio::Sdk::Testing
