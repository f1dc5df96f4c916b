#pragma once

#include <memory>

namespace Nuvio::Sdk {

// A class that can provide the service T; found by CrossModuleServiceProvider among the
// registered types (register it with `.Implements<IServiceProvider<T>>()`).
template <class T>
class IServiceProvider {
public:
    virtual ~IServiceProvider() = default;
    virtual std::shared_ptr<T> GetService() = 0;
};

}  // namespace Nuvio::Sdk
