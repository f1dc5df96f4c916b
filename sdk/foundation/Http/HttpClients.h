#pragma once

#include <string>

#include "platform/net/HttpClient.h"

namespace Nuvio::Sdk::Foundation {

// The shared HTTP clients by name; "" is the process-wide default client. A named client
// is made on first use and lives for the process.
class HttpClients {
public:
    static platform::HttpClient& Get(const std::string& _name);
};

}  // namespace Nuvio::Sdk::Foundation
