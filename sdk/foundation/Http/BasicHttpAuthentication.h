#pragma once

#include <memory>
#include <string>

#include "sdk/foundation/Http/IHttpAuthentication.h"
#include "sdk/foundation/Logging/ILogger.h"

namespace Nuvio::Sdk::Configuration {
template <class T>
class MemberTable;
}

namespace Nuvio::Sdk::Foundation {

// "Basic " + Base64 of the UTF-8 bytes of user name, ":" and password. A user name that
// holds ":" cannot be told apart from the password by the server; it is logged as an
// error and used all the same. The password never appears in a log line.
// Configuration reads it under "Username" and "Password"; its member table is defined beside
// the configuration's serialisation (BasicHttpAuthenticationMembers.cpp, HttpAuthenticationTypes.h).
class BasicHttpAuthentication final : public IHttpAuthentication {
public:
    BasicHttpAuthentication();
    BasicHttpAuthentication(std::string _username, std::string _password,
                            std::shared_ptr<Logging::ILogger> _logger = nullptr);

    const std::string& Username() const { return m_Username; }
    void SetUsername(std::string _username) { m_Username = std::move(_username); }
    const std::string& Password() const { return m_Password; }
    void SetPassword(std::string _password) { m_Password = std::move(_password); }
    std::optional<std::string> GetAuthorizationHeaderValue() const override;

    static void DescribeMembers(Configuration::MemberTable<BasicHttpAuthentication>& _table);

private:
    std::string m_Username;
    std::string m_Password;
    std::shared_ptr<Logging::ILogger> m_Logger;
};

}  // namespace Nuvio::Sdk::Foundation
