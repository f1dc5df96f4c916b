/*
 * Builds readable dotted type names for logs: a name is demangled, the standard library's inline
 * namespace markers are cut out, then "::" becomes a dot. Type infos, raw mangled names and held
 * exceptions share this path, so one type reads the same whichever way it arrives.
 */
#include "sdk/foundation/Reflection/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Nuvio::Sdk::Foundation {

namespace {

std::string Demangle(const char* mangled) {
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, hence free as the deleter; a name it cannot
    // decode is returned unchanged.
    std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && text ? std::string(text.get()) : std::string(mangled);
}

void EraseAll(std::string& text, const std::string& part) {
    for (auto pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos)) text.erase(pos, part.size());
}

std::string Dotted(std::string name) {
    // The markers contain "::", so they must go before the dots are written: "std::__1::vector"
    // becomes "std::vector", then "std.vector".
    EraseAll(name, "::__cxx11");
    EraseAll(name, "::__1");
    std::string out;
    out.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            out += '.';
            ++i;
        } else {
            out += name[i];
        }
    }
    return out;
}

}  // namespace

std::string TypeName::Of(const std::type_info& type) { return Dotted(Demangle(type.name())); }

std::string TypeName::OfMangled(const char* mangledName) { return Dotted(Demangle(mangledName)); }

std::string TypeName::OfException(const std::exception_ptr& exception) {
    if (!exception) return {};
    // An exception_ptr does not expose its type, so it is rethrown and caught here.
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        return Of(typeid(e));
    } catch (...) {
        if (const std::type_info* type = abi::__cxa_current_exception_type()) return Of(*type);
        return "unknown";
    }
}

std::string TypeName::ShortName(const std::string& fullName) {
    auto pos = fullName.rfind('.');
    return pos == std::string::npos ? fullName : fullName.substr(pos + 1);
}

}  // namespace Nuvio::Sdk::Foundation
