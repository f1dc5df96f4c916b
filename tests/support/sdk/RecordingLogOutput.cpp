/*
 * Stores pushed log entries and counts calls under one mutex, so a test can read them while other
 * threads log. Readers return copies, and WaitForMessages sleeps until Push signals that entries
 * arrived.
 */
#include "support/sdk/RecordingLogOutput.h"

#include <stdexcept>

namespace Nuvio::Sdk::Testing {

void RecordingLogOutput::Initialize() {
    std::lock_guard lock(m_mutex);
    // Counted before the throw, so failed starts show up in InitializeCount too.
    ++m_initializes;
    if (m_UnusableAtInitialize) throw Logging::LogOutputUnusableException("cannot start");
}

void RecordingLogOutput::Push(const std::vector<Logging::LogMessage>& messages) {
    {
        std::lock_guard lock(m_mutex);
        ++m_pushes;
        // A throwing push is counted, but its messages are not kept and no waiter is woken.
        if (m_UnusableAtPush) throw Logging::LogOutputUnusableException("gone");
        if (m_ThrowOtherAtPush) throw std::runtime_error("flaky");
        m_messages.insert(m_messages.end(), messages.begin(), messages.end());
    }
    m_arrived.notify_all();
}

std::vector<Logging::LogMessage> RecordingLogOutput::Messages() const {
    std::lock_guard lock(m_mutex);
    return m_messages;
}

std::vector<std::string> RecordingLogOutput::Texts() const {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> out;
    for (auto& m : m_messages) out.push_back(m.Message);
    return out;
}

size_t RecordingLogOutput::PushCount() const {
    std::lock_guard lock(m_mutex);
    return m_pushes;
}

int RecordingLogOutput::InitializeCount() const {
    std::lock_guard lock(m_mutex);
    return m_initializes;
}

bool RecordingLogOutput::WaitForMessages(size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(m_mutex);
    // The predicate is checked first, so entries that arrived earlier satisfy the wait at once.
    return m_arrived.wait_for(lock, timeout, [&] { return m_messages.size() >= count; });
}

}  // namespace Nuvio::Sdk::Testing
