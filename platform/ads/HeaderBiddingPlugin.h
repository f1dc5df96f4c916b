#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ads/MediationPlugin.h"

namespace platform {

// Why a bid request found no bid.
struct HeaderBiddingError {
    int32_t Code = 0;
    std::string Message;
};

// A bid; its opaque response is what the mediation plugin takes as a local extra parameter.
struct HeaderBiddingResponse {
    std::string Response;
};

enum class HeaderBiddingRequestKind { Banner, Video };
const char* ToString(HeaderBiddingRequestKind kind);

// The mediator a request names.
enum class HeaderBiddingMediator { MediationPlugin };

// One bid request: its kind, size and slot; it is answered once, by one of the callbacks.
class HeaderBiddingRequest {
public:
    HeaderBiddingRequest(HeaderBiddingRequestKind kind, int32_t width, int32_t height, std::string slotId,
                         HeaderBiddingMediator mediator)
        : m_kind(kind), m_width(width), m_height(height), m_slotId(std::move(slotId)), m_mediator(mediator) {}
    virtual ~HeaderBiddingRequest() = default;

    HeaderBiddingRequestKind Kind() const { return m_kind; }
    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    const std::string& SlotId() const { return m_slotId; }
    HeaderBiddingMediator Mediator() const { return m_mediator; }

    std::function<void(const HeaderBiddingError&)> onFailure;
    std::function<void(const HeaderBiddingResponse&)> onSuccess;

private:
    HeaderBiddingRequestKind m_kind;
    int32_t m_width, m_height;
    std::string m_slotId;
    HeaderBiddingMediator m_mediator;
};

// The header-bidding ad plugin: started once with an application id, it answers bid requests
// per slot with a failure or a success callback on the main thread.
class HeaderBiddingPlugin {
public:
    virtual ~HeaderBiddingPlugin() = default;

    // The installed plugin (a ScriptableHeaderBiddingPlugin unless replaced).
    static std::shared_ptr<HeaderBiddingPlugin> Instance();
    static void SetInstance(std::shared_ptr<HeaderBiddingPlugin> plugin);

    virtual void Start(const std::string& applicationId) = 0;
    virtual void SetLogging(bool enabled) = 0;
    virtual void SetTestMode(bool enabled) = 0;
    // Sends the request; the plugin keeps it until it has answered.
    virtual void Send(std::shared_ptr<HeaderBiddingRequest> request) = 0;
};

}  // namespace platform
