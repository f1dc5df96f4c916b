#pragma once

#include <cstdint>
#include <string>

namespace Nuvio::Sdk::Foundation {

// The answer of a request with a body read into T.
template <class T = void>
struct HttpResponse {
    int32_t StatusCode = 0;
    T Response{};
    std::string ContentString;
};

// The answer of a request whose body is not read into a type.
template <>
struct HttpResponse<void> {
    int32_t StatusCode = 0;
    std::string ContentString;
};

}  // namespace Nuvio::Sdk::Foundation
