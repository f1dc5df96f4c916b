#pragma once

#include <memory>

#include "engine/Event.h"

namespace Nuvio::Sdk::Configuration {

// A live, typed view of one config type of the catalogue. It keeps the object it was
// created with until the catalogue delivers a new one; it then raises UpdateAvailable
// (on the main thread), and the owner adopts the new object with UpdateConfig() when it
// chooses. Config() may be read from any thread; the objects are never modified.
//
// To adopt every update at once, bind the event to the handle itself:
//   _updateSubscription = handle->UpdateAvailable().Subscribe([h = handle.get()] { h->UpdateConfig(); });
template <class T>
class IConfigHandle {
public:
    virtual ~IConfigHandle() = default;

    virtual engine::Event<>& UpdateAvailable() = 0;
    // The object the owner currently uses (none after a delivered none was adopted).
    virtual std::shared_ptr<const T> Config() const = 0;
    // False from a delivery until the next UpdateConfig().
    virtual bool IsUpToDate() const = 0;
    // Adopts the newest delivered object. Raises nothing.
    virtual void UpdateConfig() = 0;
};

}  // namespace Nuvio::Sdk::Configuration
