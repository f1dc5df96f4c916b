/*
 * Gives access to the active application as a shared, read-only object; Initialize does nothing
 * unless an implementation overrides it.
 */
#pragma once

#include <memory>

#include "sdk/config/ZuzoDir/ZuzoDirApplication.h"

namespace Nuvio::Sdk::ZuzoDir {

class IActiveApplicationProvider {
public:
    virtual ~IActiveApplicationProvider() = default;
    // Null until known.
    virtual std::shared_ptr<const ZuzoDirApplication> ActiveApplication() const = 0;
    virtual void Initialize() {}
};

}  // namespace Nuvio::Sdk::ZuzoDir
