#pragma once

#include <exception>
#include <string>
#include <typeinfo>

namespace Nuvio::Sdk::Foundation {

// Readable full type names for log lines and metric labels: the demangled C++ name with
// "::" written as "." and the standard library's inline namespaces left out, so
// `Nuvio::Sdk::Foo` reads "Nuvio.Sdk.Foo" and `std::runtime_error` "std.runtime_error".
class TypeName {
public:
    static std::string Of(const std::type_info& type);
    // From a compiler (mangled) name, as std::type_index::name() gives it.
    static std::string OfMangled(const char* mangledName);

    template <class T>
    static std::string Of(const T& object) {
        return Of(typeid(object));
    }

    // The dynamic type of the exception held, "" for none; a non-std exception reads
    // as the demangled type when the runtime can tell it.
    static std::string OfException(const std::exception_ptr& exception);

    // The short name: the last dotted segment ("std.runtime_error" -> "runtime_error").
    static std::string ShortName(const std::string& fullName);
};

}  // namespace Nuvio::Sdk::Foundation
