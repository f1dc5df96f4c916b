#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "sdk/foundation/Threading/ThreadInfo.h"

namespace Nuvio::Sdk::MediationMax {

// Where a provider's plugin callbacks land: on the main thread (posted there when the plugin
// calls from a thread of its own), and never once the provider is gone. Keeps the plugin
// subscriptions and removes them with the provider.
class PluginCallbackGuard {
public:
    PluginCallbackGuard() : m_alive(std::make_shared<bool>(true)) {}
    ~PluginCallbackGuard() {
        for (auto& remove : m_removals) remove();
    }
    PluginCallbackGuard(const PluginCallbackGuard&) = delete;
    PluginCallbackGuard& operator=(const PluginCallbackGuard&) = delete;

    // Subscribes `handler` to `callback` so that it runs on the main thread while the owner lives.
    template <class Callback, class... Args>
    void Subscribe(Callback& callback, std::function<void(Args...)> handler) {
        std::weak_ptr<bool> alive = m_alive;
        const auto token = callback.Add([alive, handler](Args... args) {
            // The values are copied: the plugin's records do not outlive its call.
            Foundation::ThreadInfo::RunOnMainThread(
                [alive, handler, copies = std::make_tuple(std::decay_t<Args>(args)...)]() {
                    if (alive.expired()) return;
                    std::apply(handler, copies);
                });
        });
        m_removals.push_back([&callback, token] { callback.Remove(token); });
    }

private:
    std::shared_ptr<bool> m_alive;
    std::vector<std::function<void()>> m_removals;
};

}  // namespace Nuvio::Sdk::MediationMax
