#pragma once

#include <memory>

#include "sdk/foundation/Services/IServiceProvider.h"

namespace Nuvio::Sdk::Ads {

// One service of a class that provides several: GetService of each IServiceProvider<T>
// differs only by its result, so each side forwards to Provide, overloaded by a tag.
template <class T>
class ServiceSide : public IServiceProvider<T> {
public:
    std::shared_ptr<T> GetService() final { return Provide(static_cast<T*>(nullptr)); }

protected:
    virtual std::shared_ptr<T> Provide(T* tag) = 0;
};

}  // namespace Nuvio::Sdk::Ads
