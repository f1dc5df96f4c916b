#pragma once

#include <stdexcept>
#include <string>

namespace Nuvio::Sdk {

// A call that is not valid in the object's current state.
class InvalidOperationException : public std::logic_error {
public:
    explicit InvalidOperationException(const std::string& _message) : std::logic_error(_message) {}
};

}  // namespace Nuvio::Sdk
