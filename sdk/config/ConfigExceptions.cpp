/*
 * Turns exceptions and C++ type information into readable text for logs and messages. The
 * exception_ptr overload rethrows to reach the object and then shares the walk over nested errors;
 * both type-name functions start from the demangled name.
 */
#include "sdk/config/ConfigExceptions.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Nuvio::Sdk::Configuration {

namespace {

// Recurses from the outer error inwards and stops when rethrow_if_nested finds nothing to throw.
// "load failed" wrapping "bad token" gives "load failed\n ---> bad token".
void AppendNested(std::string& text, const std::exception& error) {
    try {
        std::rethrow_if_nested(error);
    } catch (const std::exception& inner) {
        text += "\n ---> ";
        text += inner.what();
        AppendNested(text, inner);
    } catch (...) {
        text += "\n ---> unknown error";
    }
}

std::string Demangled(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, hence std::free as the deleter. If demangling
    // fails, the raw name is used.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

// Drops template arguments, so "ns::Expandable<int>" -> "ns::Expandable".
std::string WithoutTemplateArguments(const std::string& name) {
    auto lt = name.find('<');
    return lt == std::string::npos ? name : name.substr(0, lt);
}

}  // namespace

std::string ExceptionFullText(const std::exception& error) {
    std::string text = error.what();
    AppendNested(text, error);
    return text;
}

std::string ExceptionFullText(const std::exception_ptr& error) {
    if (!error) return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return ExceptionFullText(e);
    } catch (...) {
        return "unknown error";
    }
}

std::string ShortTypeName(const std::type_info& type) {
    // Arguments go first, because rfind would otherwise hit a "::" inside them:
    // "ns::Box<ns::Item>" must give "Box", not "Item>".
    std::string name = WithoutTemplateArguments(Demangled(type));
    auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

std::string FullTypeName(const std::type_info& type) {
    std::string name = Demangled(type);
    std::string out;
    out.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            out += '.';
            // Skips the second colon of the pair; a single colon is copied unchanged. Template
            // arguments stay in this name.
            ++i;
        } else {
            out += name[i];
        }
    }
    return out;
}

}  // namespace Nuvio::Sdk::Configuration
