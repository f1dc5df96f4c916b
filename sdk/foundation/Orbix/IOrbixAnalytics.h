/*
 * Defines the abstract analytics interface of the SDK bridge and the two enumerations its resource
 * and progression events use. The tracking operations return an EventId, while the two attribute
 * setters return nothing.
 */
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "sdk/foundation/Orbix/AdInfo.h"
#include "sdk/foundation/Orbix/EventId.h"

namespace RavuvEvora::Orbix {

// A value-initialised variable of this type reads as Undefined, since that is zero.
enum class ResourceFlowType : int32_t { Undefined = 0, Source = 1, Sink = 2 };
enum class ProgressionStatus : int32_t { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };

// These join the ToString overloads of AdInfo.h, and the argument's enumeration type selects
// between them.
const char* ToString(ResourceFlowType flowType);
const char* ToString(ProgressionStatus status);

// The analytics operations of the SDK bridge. Each tracks one event and returns its id.
class IOrbixAnalytics {
public:
    virtual ~IOrbixAnalytics() = default;
    // Texts are passed as views that do not own their characters, so an implementation that keeps
    // one beyond the call must copy it.
    virtual void SetUserAttribute(std::string_view name, std::string_view value) = 0;
    virtual void SetUserAttributes(const std::map<std::string, std::string>& attributes) = 0;
    virtual EventId TrackInAppPurchaseEvent(std::string_view productId, std::string_view currency, double price,
                                            std::string_view transactionId) = 0;
    // The amount is a float, which is exact for whole numbers only up to 16777216: passing
    // 16777217 arrives as 16777216.
    virtual EventId TrackResourceEvent(ResourceFlowType flowType, std::string_view currency, float amount,
                                       std::string_view itemType, std::string_view itemId) = 0;
    // The number of progression texts picks the overload, from one to three.
    virtual EventId TrackProgressionEvent(ProgressionStatus status, std::string_view progression01) = 0;
    virtual EventId TrackProgressionEvent(ProgressionStatus status, std::string_view progression01,
                                          std::string_view progression02) = 0;
    virtual EventId TrackProgressionEvent(ProgressionStatus status, std::string_view progression01,
                                          std::string_view progression02, std::string_view progression03) = 0;
    // Severity is free text, with no enumeration to limit it.
    virtual EventId TrackErrorEvent(std::string_view severity, std::string_view message) = 0;
    virtual EventId TrackDesignEvent(std::string_view eventName, float eventValue) = 0;
    virtual EventId TrackAdEvent(std::string_view action, AdType adType, std::string_view placementName) = 0;
    // The AdType inside the revenue data is a text, unlike the enumeration that TrackAdEvent
    // takes.
    virtual EventId TrackAdRevenue(const AdRevenueData& revenue) = 0;
    virtual EventId TrackAttributionEvent(std::string_view eventToken) = 0;
    virtual EventId TrackAttributionEventWithPartnerParameters(
        std::string_view eventToken, const std::map<std::string, std::string>& partnerParameters) = 0;
};

}  // namespace RavuvEvora::Orbix
