/*
 * Produces the Authorization header value for HTTP Basic from a stored username and password,
 * encoding them afresh on each call.
 */
#include "sdk/foundation/Http/BasicHttpAuthentication.h"

#include "platform/text/Base64.h"
#include "sdk/foundation/Logging/LoggerFactory.h"

namespace Nuvio::Sdk::Foundation {

BasicHttpAuthentication::BasicHttpAuthentication() : BasicHttpAuthentication({}, {}) {}

BasicHttpAuthentication::BasicHttpAuthentication(std::string _username, std::string _password,
                                                 std::shared_ptr<Logging::ILogger> _logger)
    : m_Username(std::move(_username)),
      m_Password(std::move(_password)),
      m_Logger(_logger ? std::move(_logger) : Logging::LoggerFactory::Create<BasicHttpAuthentication>()) {}

std::optional<std::string> BasicHttpAuthentication::GetAuthorizationHeaderValue() const {
    // The first colon separates the two fields, so one in the username would shift the split; this
    // is logged and the value is still returned.
    if (m_Username.find(':') != std::string::npos)
        m_Logger->LogError("Invalid username \"" + m_Username + "\": Usernames cannot contain ':'.");
    // Username "a" with password "b" gives "Basic YTpi".
    return "Basic " + platform::Base64::Encode(m_Username + ":" + m_Password);
}

}  // namespace Nuvio::Sdk::Foundation
