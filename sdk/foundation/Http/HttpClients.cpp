/*
 * Maps each non-empty name to one client under a lock, so threads racing on first use get the same
 * instance; entries are never erased, so returned references stay valid.
 */
#include "sdk/foundation/Http/HttpClients.h"

#include <map>
#include <memory>
#include <mutex>

namespace Nuvio::Sdk::Foundation {

platform::HttpClient& HttpClients::Get(const std::string& _name) {
    if (_name.empty()) return platform::HttpClient::Default();
    static std::mutex mutex;
    static auto* clients = new std::map<std::string, std::unique_ptr<platform::HttpClient>>();
    std::lock_guard lock(mutex);
    auto& client = (*clients)[_name];
    if (!client) client = std::make_unique<platform::HttpClient>();
    return *client;
}

}  // namespace Nuvio::Sdk::Foundation
