/*
 * Holds the process-wide header-bidding plugin and a scripted one that answers requests itself.
 * Send logs the request and, depending on the set outcome, answers it before returning or queues
 * it; the AnswerWith methods then serve the queue, oldest first. The mutex guards the log, the
 * outcome and the queue, and is released before a callback runs, so a callback may send the next
 * request.
 */
#include "platform/ads/ScriptableHeaderBiddingPlugin.h"

#include <utility>

namespace platform {
namespace {
std::mutex g_instanceMutex;
std::shared_ptr<HeaderBiddingPlugin>& Slot() {
    static auto* slot = new std::shared_ptr<HeaderBiddingPlugin>();
    return *slot;
}
}  // namespace

const char* ToString(HeaderBiddingRequestKind kind) {
    return kind == HeaderBiddingRequestKind::Banner ? "BannerAdRequest" : "VideoAdRequest";
}

std::shared_ptr<HeaderBiddingPlugin> HeaderBiddingPlugin::Instance() {
    std::lock_guard lock(g_instanceMutex);
    if (!Slot()) Slot() = std::make_shared<ScriptableHeaderBiddingPlugin>();
    return Slot();
}

void HeaderBiddingPlugin::SetInstance(std::shared_ptr<HeaderBiddingPlugin> plugin) {
    // Declared ahead of the lock so that it is destroyed after the mutex is released.
    std::shared_ptr<HeaderBiddingPlugin> old;
    std::lock_guard lock(g_instanceMutex);
    old = std::exchange(Slot(), std::move(plugin));
}

std::vector<std::string> ScriptableHeaderBiddingPlugin::Calls() const {
    std::lock_guard lock(m_mutex);
    return m_calls;
}

size_t ScriptableHeaderBiddingPlugin::CountCalls(const std::string& prefix) const {
    std::lock_guard lock(m_mutex);
    size_t n = 0;
    // The prefix has to match from the first character: "Set" counts both the SetLogging and the
    // SetTestMode entries, and an empty prefix counts the whole log.
    for (const auto& call : m_calls)
        if (call.rfind(prefix, 0) == 0) ++n;
    return n;
}

size_t ScriptableHeaderBiddingPlugin::PendingCount() const {
    std::lock_guard lock(m_mutex);
    return m_pending.size();
}

void ScriptableHeaderBiddingPlugin::Record(std::string call) {
    std::lock_guard lock(m_mutex);
    m_calls.push_back(std::move(call));
}

std::shared_ptr<HeaderBiddingRequest> ScriptableHeaderBiddingPlugin::TakePending() {
    std::lock_guard lock(m_mutex);
    if (m_pending.empty()) return nullptr;
    // This copy keeps the request alive once the queue has let go of it, until its callback has
    // returned.
    auto request = m_pending.front();
    m_pending.erase(m_pending.begin());
    return request;
}

bool ScriptableHeaderBiddingPlugin::AnswerWithBid(const std::string& response) {
    auto request = TakePending();
    if (!request) return false;
    if (request->onSuccess) request->onSuccess(HeaderBiddingResponse{response});
    // True says that a request was taken from the queue, even if it had no callback for this
    // answer.
    return true;
}

bool ScriptableHeaderBiddingPlugin::AnswerWithError(const std::string& message) {
    auto request = TakePending();
    if (!request) return false;
    if (request->onFailure) request->onFailure(HeaderBiddingError{204, message});
    return true;
}

void ScriptableHeaderBiddingPlugin::Start(const std::string& applicationId) { Record("Start " + applicationId); }
void ScriptableHeaderBiddingPlugin::SetLogging(bool enabled) { Record(std::string("SetLogging ") + (enabled ? "on" : "off")); }
void ScriptableHeaderBiddingPlugin::SetTestMode(bool enabled) {
    Record(std::string("SetTestMode ") + (enabled ? "on" : "off"));
}

void ScriptableHeaderBiddingPlugin::Send(std::shared_ptr<HeaderBiddingRequest> request) {
    Outcome outcome;
    {
        std::lock_guard lock(m_mutex);
        // A 320 by 50 banner for slot "top" is logged as "Send BannerAdRequest 320x50 top"; with
        // the outcome Bid its answer is "bid-top".
        m_calls.push_back(std::string("Send ") + ToString(request->Kind()) + " " + std::to_string(request->Width()) + "x" +
                          std::to_string(request->Height()) + " " + request->SlotId());
        // Read once per request, so a later SetOutcome does not release the requests already
        // queued; they still need an AnswerWith call.
        outcome = m_outcome;
        if (outcome == Outcome::Manual) m_pending.push_back(request);
    }
    if (outcome == Outcome::Bid && request->onSuccess) request->onSuccess(HeaderBiddingResponse{BidFor(request->SlotId())});
    if (outcome == Outcome::Error && request->onFailure)
        request->onFailure(HeaderBiddingError{204, "no fill for " + request->SlotId()});
}

}  // namespace platform
