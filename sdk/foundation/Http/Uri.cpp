/*
 * Splits an absolute URI into its parts, checks them, and puts them back together as text. The
 * throwing constructor and TryParse both go through Parse, which works on a local value and
 * assigns the result only on success. WithQueryParameters then extends a copy, so the original
 * address stays unchanged.
 */
#include "sdk/foundation/Http/Uri.h"

#include <cctype>

namespace Nuvio::Sdk::Foundation {

namespace {

bool IsSchemeChar(char c, bool first) {
    if (std::isalpha(static_cast<unsigned char>(c))) return true;
    return !first && (std::isdigit(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.');
}

// Expects a lower-case scheme, as Parse stores it. An unknown scheme is still accepted and gets
// port -1.
int32_t DefaultPort(const std::string& scheme) {
    if (scheme == "http" || scheme == "ws") return 80;
    if (scheme == "https" || scheme == "wss") return 443;
    if (scheme == "ftp") return 21;
    return -1;
}

bool ValidHost(const std::string& host) {
    if (host.empty()) return false;
    // A bracketed host needs at least one character between the brackets; what stands there is not
    // checked further.
    if (host.front() == '[') return host.back() == ']' && host.size() > 2;
    for (char c : host) {
        auto u = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass, so a UTF-8 host name is accepted as written and not converted.
        if (std::isalnum(u) || c == '-' || c == '.' || c == '_' || u >= 0x80) continue;
        return false;
    }
    return true;
}

bool HasForbiddenChars(const std::string& text) {
    for (char c : text) {
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return true;
    }
    return false;
}

}  // namespace

bool Uri::Parse(const std::string& _text, Uri& _out) {
    if (_text.empty() || HasForbiddenChars(_text)) return false;
    auto colon = _text.find("://");
    if (colon == std::string::npos || colon == 0) return false;
    for (size_t i = 0; i < colon; ++i)
        if (!IsSchemeChar(_text[i], i == 0)) return false;
    Uri uri;
    for (size_t i = 0; i < colon; ++i) uri.m_Scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(_text[i])));

    std::string rest = _text.substr(colon + 3);
    // The fragment is cut off before the query, because a '?' after '#' belongs to the fragment.
    // Both go before the search for '/', which may occur in either.
    if (auto hash = rest.find('#'); hash != std::string::npos) {
        uri.m_Fragment = rest.substr(hash + 1);
        rest.resize(hash);
    }
    if (auto question = rest.find('?'); question != std::string::npos) {
        uri.m_Query = rest.substr(question + 1);
        rest.resize(question);
    }
    auto slash = rest.find('/');
    std::string authority = slash == std::string::npos ? rest : rest.substr(0, slash);
    uri.m_Path = slash == std::string::npos ? "/" : rest.substr(slash);

    // The last '@' ends the user info, so "a@b@host" gives "a@b" and "host".
    if (auto at = authority.rfind('@'); at != std::string::npos) {
        uri.m_UserInfo = authority.substr(0, at);
        authority = authority.substr(at + 1);
    }
    std::string host = authority;
    auto portColon = authority.rfind(':');
    bool bracketed = !authority.empty() && authority.front() == '[';
    // Colons inside brackets belong to the address. In "[::1]" the last colon (2) lies before ']'
    // (4), so there is no port; in "[::1]:8080" it lies at 5, after ']', and 8080 is the port.
    if (portColon != std::string::npos && (!bracketed || portColon > authority.find(']'))) {
        std::string port = authority.substr(portColon + 1);
        host = authority.substr(0, portColon);
        // At most five digits keeps std::stoi within int range; 99999 gets that far and fails the
        // 65535 check.
        if (port.empty() || port.size() > 5) return false;
        for (char c : port)
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        int value = std::stoi(port);
        if (value > 65535) return false;
        uri.m_Port = value;
        uri.m_ExplicitPort = true;
    } else {
        uri.m_Port = DefaultPort(uri.m_Scheme);
    }
    if (!ValidHost(host)) return false;
    for (auto& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    uri.m_Host = host;
    _out = std::move(uri);
    return true;
}

Uri::Uri(const std::string& _text) {
    if (!Parse(_text, *this)) throw UriFormatException("Invalid URI: The format of the URI could not be determined: \"" + _text + "\"");
}

bool Uri::TryParse(const std::string& _text, Uri& _out) { return Parse(_text, _out); }

std::string Uri::PathAndQuery() const { return m_Query.empty() ? m_Path : m_Path + "?" + m_Query; }

std::string Uri::ToString() const {
    std::string text = m_Scheme + "://";
    if (!m_UserInfo.empty()) text += m_UserInfo + "@";
    text += m_Host;
    if (m_ExplicitPort) text += ":" + std::to_string(m_Port);
    text += PathAndQuery();
    if (!m_Fragment.empty()) text += "#" + m_Fragment;
    return text;
}

std::string Uri::EscapeDataString(const std::string& _text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (char c : _text) {
        auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += c;
        } else {
            // Works byte by byte: a space becomes "%20", and the UTF-8 bytes C3 A9 become
            // "%C3%A9".
            out += '%';
            out += hex[u >> 4];
            out += hex[u & 0xF];
        }
    }
    return out;
}

// Appends without replacing equal names: query "a=1" with ("q", "x y") becomes "a=1&q=x%20y". The
// existing query is not encoded again.
Uri Uri::WithQueryParameters(const std::vector<std::pair<std::string, std::string>>& _parameters) const {
    Uri copy = *this;
    for (const auto& [name, value] : _parameters) {
        if (!copy.m_Query.empty()) copy.m_Query += '&';
        copy.m_Query += EscapeDataString(name) + "=" + EscapeDataString(value);
    }
    return copy;
}

}  // namespace Nuvio::Sdk::Foundation
