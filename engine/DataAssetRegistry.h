#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/DataAsset.h"

namespace engine {

// Data-asset types by class name, so a file's "type" can make one. Use
// OUTPOST_REGISTER_DATA_ASSET (engine/TypeRegistration.h) rather than calling this.
class DataAssetRegistry {
public:
    using Factory = std::unique_ptr<DataAsset> (*)();

    // Registers T under `name`. A name taken by another type is refused with an error;
    // registering the same type again is a no-op. True when T is registered.
    template <class T>
    static bool Register(std::string name) {
        static_assert(std::is_base_of_v<DataAsset, T> && std::is_default_constructible_v<T>,
                      "a registered data asset needs a default constructor");
        return RegisterFactory(std::move(name), std::type_index(typeid(T)),
                               [] { return std::unique_ptr<DataAsset>(std::make_unique<T>()); });
    }
    static bool IsRegistered(std::string_view name);
    // A new asset, or null for an unknown name.
    static std::unique_ptr<DataAsset> Create(std::string_view name);
    // The registered name of an asset's type, or "".
    static std::string NameOf(const DataAsset& asset);
    static std::vector<std::string> Names();

private:
    static bool RegisterFactory(std::string name, std::type_index type, Factory factory);
};

}  // namespace engine
