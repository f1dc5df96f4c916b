#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ads/HeaderBiddingPlugin.h"

namespace platform {

// The header-bidding plugin of this machine, which has no bidders: every call is recorded
// and each request is answered as the test scripts it (a bid, an error, or nothing until
// the test answers it by hand). Callbacks run on the calling thread.
class ScriptableHeaderBiddingPlugin final : public HeaderBiddingPlugin {
public:
    enum class Outcome { Manual, Bid, Error };

    void SetOutcome(Outcome outcome) {
        std::lock_guard lock(m_mutex);
        m_outcome = outcome;
    }
    // Answers the oldest unanswered request; false when none waits.
    bool AnswerWithBid(const std::string& response);
    bool AnswerWithError(const std::string& message);

    std::vector<std::string> Calls() const;
    size_t CountCalls(const std::string& prefix) const;
    size_t PendingCount() const;
    void ClearCalls() {
        std::lock_guard lock(m_mutex);
        m_calls.clear();
    }
    // The answers this plugin gives: "bid-<slot>" and "no fill for <slot>".
    static std::string BidFor(const std::string& slotId) { return "bid-" + slotId; }

    void Start(const std::string& applicationId) override;
    void SetLogging(bool enabled) override;
    void SetTestMode(bool enabled) override;
    void Send(std::shared_ptr<HeaderBiddingRequest> request) override;

private:
    std::shared_ptr<HeaderBiddingRequest> TakePending();
    void Record(std::string call);

    mutable std::mutex m_mutex;
    Outcome m_outcome = Outcome::Bid;
    std::vector<std::string> m_calls;
    std::vector<std::shared_ptr<HeaderBiddingRequest>> m_pending;
};

}  // namespace platform
