#pragma once

#include <stdexcept>
#include <string>

#include "sdk/config/ConfigExceptions.h"

namespace Nuvio::Sdk::ZuzoDir {

// A value outside the range the callee accepts.
class ArgumentOutOfRangeException : public Configuration::ArgumentException {
public:
    using Configuration::ArgumentException::ArgumentException;
};

// Data (a file, a download, a stored answer) that does not have the expected form.
class InvalidDataException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A failure of an input/output operation.
class IOException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Nuvio::Sdk::ZuzoDir
