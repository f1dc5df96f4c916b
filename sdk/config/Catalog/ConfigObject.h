#pragma once

#include <any>
#include <memory>
#include <typeinfo>

#include "sdk/config/ConfigExceptions.h"

namespace Nuvio::Sdk::Configuration {

// One config object handed around without its static type: empty for none, otherwise a
// std::shared_ptr<const T> of the config type T. Config objects handed to handles are
// never modified, so one object can be shared by every handle of its type.
using ConfigObject = std::any;

template <class T>
ConfigObject MakeConfigObject(std::shared_ptr<const T> config) {
    if (!config) return {};
    return ConfigObject(std::move(config));
}

// The object as T; none stays none. Raises InvalidCastException for an object of
// another type.
template <class T>
std::shared_ptr<const T> ConfigObjectCast(const ConfigObject& object) {
    if (!object.has_value()) return nullptr;
    if (const auto* typed = std::any_cast<std::shared_ptr<const T>>(&object)) return *typed;
    throw InvalidCastException("Unable to cast a config object to type '" + FullTypeName(typeid(T)) + "'.");
}

}  // namespace Nuvio::Sdk::Configuration
