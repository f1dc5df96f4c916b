#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

#include "sdk/foundation/Logging/ILogger.h"

namespace Nuvio::Sdk::Logging {

// Hands out the SDK's loggers. Works before the logging system starts: until a factory
// is installed, every category gets the fallback console logger.
class LoggerFactory {
public:
    static std::shared_ptr<ILogger> Create(std::string_view category);
    // Category: the type's full name, as `Create<Nuvio::Sdk::Foo>()` -> "Nuvio.Sdk.Foo".
    template <class T>
    static std::shared_ptr<ILogger> Create() {
        return Create(TypeCategory<T>());
    }

    // Category: the full name of the object's dynamic type.
    template <class T>
        requires(!std::convertible_to<const T&, std::string_view>)
    static std::shared_ptr<ILogger> Create(const T& user) {
        return Create(TypeName(typeid(user)));
    }

    static std::shared_ptr<ILoggerFactory> Instance();
    // Installs a factory; null installs a new fallback factory.
    static void SetInstance(std::shared_ptr<ILoggerFactory> factory);

    // "A::B::C" -> "A.B.C"
    static std::string CategoryFromTypeName(std::string_view cppName);

    template <class T>
    static std::string TypeCategory();
    // The dotted full name of a run-time type ("Nuvio.Sdk.Foo").
    static std::string TypeName(const std::type_info& type);
};

// The fallback: writes to the engine console at error level for Error, warning level for
// Warning and plain level for Info and Trace, with the exception text after a line break.
class ConsoleLogger final : public ILogger {
public:
    void Log(LogLevel level, std::string_view message, std::string_view context,
             std::exception_ptr exception) override;
};

class FallbackLoggerFactory final : public ILoggerFactory {
public:
    std::shared_ptr<ILogger> Create(std::string_view category) override;

private:
    std::shared_ptr<ILogger> m_logger = std::make_shared<ConsoleLogger>();
};

namespace detail {
// The qualified name of T from the compiler's function signature.
template <class T>
constexpr std::string_view RawTypeName() {
    std::string_view s = __PRETTY_FUNCTION__;
#if defined(__clang__)
    auto start = s.find("T = ") + 4;
    auto end = s.find_last_of(']');
#else
    auto start = s.find("T = ") + 4;
    auto end = s.find_first_of(";]", start);
#endif
    return s.substr(start, end - start);
}
}  // namespace detail

template <class T>
std::string LoggerFactory::TypeCategory() {
    return CategoryFromTypeName(detail::RawTypeName<T>());
}

}  // namespace Nuvio::Sdk::Logging
