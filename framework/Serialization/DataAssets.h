#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/Serialization/JsonFields.h"

namespace Serialization {

// Designer data assets: one JSON document of the asset's fields per file, at
// <resources root>/<resource path>.json (the root defaults to content/Resources).
class DataAssets {
public:
    // The asset, newly made from its file and enabled; null when there is no such file
    // (in silence) or when the file is malformed (logged with its path).
    template <HasFields T>
    static std::shared_ptr<T> Load(std::string_view resourcePath) {
        auto text = ReadResource(resourcePath);
        if (!text) return nullptr;
        auto asset = std::make_shared<T>();
        try {
            FromJsonOverwrite(*text, *asset);
        } catch (const JsonParseError& e) {
            LogMalformed(resourcePath, e.what());
            return nullptr;
        }
        if constexpr (requires { asset->OnEnable(); }) asset->OnEnable();
        return asset;
    }

    static std::string ResourcesRoot();
    // Empty restores the default root.
    static void SetResourcesRoot(std::string root);

private:
    static std::optional<std::string> ReadResource(std::string_view resourcePath);
    static void LogMalformed(std::string_view resourcePath, std::string_view reason);
};

}  // namespace Serialization
