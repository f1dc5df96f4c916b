/*
 * Resolves a host name with the blocking getaddrinfo on a pool thread and hands the answer back as
 * a task. The pool job and the cancellation callback share one Operation and race to complete it
 * through the TrySet calls, so the first one in decides the outcome and the later one has no
 * effect.
 */
#include "platform/net/Dns.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <memory>

#include "platform/net/HttpError.h"
#include "platform/tasks/ThreadPool.h"

namespace platform {

namespace {

std::vector<std::string> Lookup(const std::string& host) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Naming one socket type keeps getaddrinfo from listing an address once per type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* results = nullptr;
    int rc = ::getaddrinfo(host.c_str(), nullptr, &hints, &results);
    if (rc != 0) throw HttpError(HttpErrorKind::NameResolution, "Failed to resolve " + host + ": " + ::gai_strerror(rc));
    // Frees the result list on return and also when a string or vector allocation throws.
    std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> guard(results, &::freeaddrinfo);
    std::vector<std::string> addresses;
    for (addrinfo* a = results; a; a = a->ai_next) {
        char text[INET6_ADDRSTRLEN] = {};
        const void* raw = a->ai_family == AF_INET ? static_cast<const void*>(&reinterpret_cast<sockaddr_in*>(a->ai_addr)->sin_addr)
                                                  : static_cast<const void*>(&reinterpret_cast<sockaddr_in6*>(a->ai_addr)->sin6_addr);
        if (::inet_ntop(a->ai_family, raw, text, sizeof(text))) {
            std::string address = text;
            bool seen = false;
            for (const auto& known : addresses) seen |= known == address;
            if (!seen) addresses.push_back(address);
        }
    }
    return addresses;
}

}  // namespace

Task<std::vector<std::string>> Dns::ResolveAsync(std::string host, CancellationToken cancellation) {
    if (cancellation.IsCancellationRequested()) return Task<std::vector<std::string>>::FromCanceled();
    struct Operation {
        TaskCompletionSource<std::vector<std::string>> completion;
        CancellationRegistration registration;
    };
    auto op = std::make_shared<Operation>();
    auto task = op->completion.GetTask();
    std::weak_ptr<Operation> weak = op;
    // The operation owns this registration, so the callback holds it weakly; a strong pointer
    // would let the two keep each other alive.
    op->registration = cancellation.Register([weak] {
        if (auto alive = weak.lock()) alive->completion.TrySetCanceled();
    });
    ThreadPool::Default().Post([op, host = std::move(host)] {
        try {
            op->completion.TrySetResult(Lookup(host));
        } catch (...) {
            op->completion.TrySetException(std::current_exception());
        }
        op->registration.Dispose();
    });
    return task;
}

}  // namespace platform
