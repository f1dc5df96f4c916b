/*
 * Supplies loggers through a replaceable, process-wide factory and falls back to the engine
 * console when that factory gives none. Create takes the current factory under a lock, then calls
 * it with the lock released. The type-name helpers turn C++ names into dotted categories, and
 * ConsoleLogger does the final writing.
 */
#include "sdk/foundation/Logging/LoggerFactory.h"

#include <cxxabi.h>

#include <cstdlib>
#include <mutex>

#include "engine/Debug.h"

namespace Nuvio::Sdk::Logging {

const char* ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Trace: return "Trace";
        case LogLevel::Info: return "Info";
        case LogLevel::Warning: return "Warning";
        case LogLevel::Error: return "Error";
    }
    return "Info";
}

std::string ExceptionText(const std::exception_ptr& exception) {
    if (!exception) return {};
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

namespace {
// Guards the slot's content; hold it for every use of FactorySlot().
std::mutex g_factoryMutex;
std::shared_ptr<ILoggerFactory>& FactorySlot() {
    // Allocated once and never deleted, so loggers can still be created while other static objects
    // are being destroyed.
    static auto* slot = new std::shared_ptr<ILoggerFactory>(std::make_shared<FallbackLoggerFactory>());
    return *slot;
}
}  // namespace

std::shared_ptr<ILoggerFactory> LoggerFactory::Instance() {
    std::lock_guard lock(g_factoryMutex);
    return FactorySlot();
}

void LoggerFactory::SetInstance(std::shared_ptr<ILoggerFactory> factory) {
    std::lock_guard lock(g_factoryMutex);
    FactorySlot() = factory ? std::move(factory) : std::make_shared<FallbackLoggerFactory>();
}

std::shared_ptr<ILogger> LoggerFactory::Create(std::string_view category) {
    try {
        // A factory that returns null or throws leads to the fallback below, so callers get a
        // usable logger either way.
        if (auto logger = Instance()->Create(category)) return logger;
    } catch (...) {
    }
    return FallbackLoggerFactory().Create(category);
}

std::string LoggerFactory::CategoryFromTypeName(std::string_view cppName) {
    std::string out;
    out.reserve(cppName.size());
    for (size_t i = 0; i < cppName.size(); ++i) {
        // Skips both colons and writes one dot; a single ':' is copied as it is.
        if (cppName[i] == ':' && i + 1 < cppName.size() && cppName[i + 1] == ':') {
            out += '.';
            ++i;
        } else {
            out += cppName[i];
        }
    }
    return out;
}

std::string LoggerFactory::TypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : type.name();
    // The demangler allocates with malloc, so free is required; on failure the pointer is null,
    // which free accepts.
    std::free(demangled);
    return CategoryFromTypeName(name);
}

void ConsoleLogger::Log(LogLevel level, std::string_view message, std::string_view, std::exception_ptr exception) {
    try {
        std::string text(message);
        if (exception) {
            std::string what = ExceptionText(exception);
            text = text.empty() ? what : text + "\n" + what;
        }
        switch (level) {
            case LogLevel::Error: engine::Debug::LogError(text); break;
            case LogLevel::Warning: engine::Debug::LogWarning(text); break;
            default: engine::Debug::Log(text); break;
        }
    } catch (...) {
        // a logger never throws to its caller
    }
}

// One stateless logger serves all categories; the shared pointer keeps it alive after a temporary
// factory is gone.
std::shared_ptr<ILogger> FallbackLoggerFactory::Create(std::string_view) { return m_logger; }

}  // namespace Nuvio::Sdk::Logging
