#pragma once

#include <stdexcept>
#include <string>

namespace platform {

enum class HttpErrorKind {
    Timeout,           // the exchange or the connection ran out of time
    NameResolution,    // the host name did not resolve
    Connect,           // no connection could be made
    Tls,               // TLS handshake failed
    TrustFailure,      // the server's certificate was not trusted
    Send,              // the request could not be sent
    Receive,           // the answer could not be read
    ConnectionClosed,  // the server closed without answering
    ProtocolViolation, // the answer was not valid HTTP
    ResponseTooLarge,  // the answer body passed the request's cap
    InvalidRequest,    // bad URL, unsupported scheme, bad method
    Other,
};

// A transfer that produced no HTTP answer. (A caller's cancellation is reported as
// OperationCanceledException instead.)
class HttpError : public std::runtime_error {
public:
    HttpError(HttpErrorKind kind, const std::string& message, int curlCode = 0)
        : std::runtime_error(message), m_kind(kind), m_curlCode(curlCode) {}

    HttpErrorKind Kind() const noexcept { return m_kind; }
    // The status name of the underlying web error, as .NET's WebExceptionStatus spells it
    // ("NameResolutionFailure", "ConnectFailure", "Timeout", ...).
    std::string StatusName() const;
    int CurlCode() const noexcept { return m_curlCode; }

private:
    HttpErrorKind m_kind;
    int m_curlCode;
};

}  // namespace platform
