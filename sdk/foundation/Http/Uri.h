#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Nuvio::Sdk::Foundation {

class UriFormatException : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// An absolute URI: scheme "://" [user-info "@"] host [":" port] [path] ["?" query]
// ["#" fragment]. Parsing refuses anything else (also the empty text).
class Uri {
public:
    // Throws UriFormatException for a text that is not a valid absolute URI.
    explicit Uri(const std::string& _text);
    // An empty placeholder; not a valid address.
    Uri() = default;
    static bool TryParse(const std::string& _text, Uri& _out);

    const std::string& Scheme() const { return m_Scheme; }  // lower case
    const std::string& Host() const { return m_Host; }
    int32_t Port() const { return m_Port; }  // the scheme's default when none is written
    bool HasExplicitPort() const { return m_ExplicitPort; }
    // The path, "/" when empty.
    const std::string& LocalPath() const { return m_Path; }
    const std::string& Query() const { return m_Query; }  // without "?"
    const std::string& Fragment() const { return m_Fragment; }
    // Path and query as sent in a request line.
    std::string PathAndQuery() const;
    std::string ToString() const;

    // A copy with the encoded parameters appended to the query.
    Uri WithQueryParameters(const std::vector<std::pair<std::string, std::string>>& _parameters) const;
    // Percent-encoding of a query name or value (unreserved characters are kept).
    static std::string EscapeDataString(const std::string& _text);

private:
    static bool Parse(const std::string& _text, Uri& _out);

    std::string m_Scheme;
    std::string m_UserInfo;
    std::string m_Host;
    int32_t m_Port = 0;
    bool m_ExplicitPort = false;
    std::string m_Path;
    std::string m_Query;
    std::string m_Fragment;
};

}  // namespace Nuvio::Sdk::Foundation
