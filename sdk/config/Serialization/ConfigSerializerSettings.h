#pragma once

#include <exception>
#include <memory>

#include "sdk/config/Serialization/JsonSerializer.h"

namespace Nuvio::Sdk::Configuration {

class ExpandableDownloaderProvider;

// The serializer settings of the configuration catalogue.
class ConfigSerializerSettings {
public:
    // Converters: those of the serialization extensions (engine value types, then type
    // values), then an extern-value converter over the provider. Errors: every bad value
    // is skipped and reported through `logger` (the "Config" logger when none is given).
    static JsonSerializerSettings Create(std::shared_ptr<ExpandableDownloaderProvider> expandableDownloaderProvider,
                                         std::shared_ptr<Logging::ILogger> logger = nullptr);

    // Marks every error handled, except one caused by a serialization callback with the
    // wrong signature, which is logged to the engine log and left to propagate.
    static void HandleSerializationError(ErrorEventArgs& args);
    static bool IsJsonExceptionCausedByInvalidSerializationCallbackSignature(const std::exception_ptr& error);
};

}  // namespace Nuvio::Sdk::Configuration
