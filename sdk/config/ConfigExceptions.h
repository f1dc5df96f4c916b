#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace Nuvio::Sdk::Configuration {

// An operation called in a state that does not allow it.
class InvalidOperationException : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// An argument with a value the callee does not accept.
class ArgumentException : public std::invalid_argument {
public:
    explicit ArgumentException(const std::string& message, std::string paramName = {})
        : std::invalid_argument(message), _paramName(std::move(paramName)) {}
    const std::string& ParamName() const { return _paramName; }

private:
    std::string _paramName;
};

// A required argument that was none.
class ArgumentNullException : public ArgumentException {
public:
    explicit ArgumentNullException(const std::string& paramName)
        : ArgumentException("Value cannot be null. (Parameter '" + paramName + "')", paramName) {}
};

// A value of one kind used where another kind is needed.
class InvalidCastException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A JSON value that cannot be read or written as the requested type.
class JsonSerializationException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The whole text of an error: its message followed, for each error nested inside it
// (std::throw_with_nested), by "\n ---> " and the inner message.
std::string ExceptionFullText(const std::exception_ptr& error);
std::string ExceptionFullText(const std::exception& error);

// "Nuvio::Sdk::Configuration::PatchingConfig" -> "PatchingConfig".
std::string ShortTypeName(const std::type_info& type);
// "Nuvio::Sdk::Configuration::PatchingConfig" -> "Nuvio.Sdk.Configuration.PatchingConfig".
std::string FullTypeName(const std::type_info& type);

}  // namespace Nuvio::Sdk::Configuration
