#pragma once

#include <optional>
#include <string>

namespace Nuvio::Sdk::Foundation {

// Gives the value of the "Authorization" request header (none adds no header).
class IHttpAuthentication {
public:
    virtual ~IHttpAuthentication() = default;
    virtual std::optional<std::string> GetAuthorizationHeaderValue() const = 0;
};

}  // namespace Nuvio::Sdk::Foundation
