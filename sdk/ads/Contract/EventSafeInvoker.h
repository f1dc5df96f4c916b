#pragma once

#include <exception>
#include <functional>

#include "sdk/ads/Contract/AdEvent.h"
#include "sdk/foundation/Logging/ILogger.h"

namespace Nuvio::Sdk::MediationMax {

// Raises a provider event so that nothing a handler throws reaches the provider: each
// exception becomes one error entry (the exception, no context) in the given logger. Every
// handler present when the raise starts is called, also those after a throwing one, so
// one faulty subscriber cannot starve the facade's own handlers.
class EventSafeInvoker {
public:
    static void SafeInvoke(const Ads::AdEvent<>& ev, Logging::ILogger& logger) { Raise(ev, logger); }
    template <class T>
    static void SafeInvoke(const Ads::AdEvent<T>& ev, T arg, Logging::ILogger& logger) {
        Raise(ev, logger, arg);
    }
    template <class T1, class T2>
    static void SafeInvoke(const Ads::AdEvent<T1, T2>& ev, T1 arg1, T2 arg2, Logging::ILogger& logger) {
        Raise(ev, logger, arg1, arg2);
    }

private:
    template <class... Args, class... Values>
    static void Raise(const Ads::AdEvent<Args...>& ev, Logging::ILogger& logger, Values&&... values) {
        for (const auto& handler : ev.Snapshot()) {
            try {
                (*handler)(values...);
            } catch (...) {
                logger.LogError(std::current_exception());
            }
        }
    }
};

}  // namespace Nuvio::Sdk::MediationMax
