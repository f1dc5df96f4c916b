/*
 * Builds the settings under which one bad value does not stop a configuration read. Create gathers
 * the converters, the error handler and the logger; the handler then accepts each reported error
 * unless its message shows a wrong callback signature.
 */
#include "sdk/config/Serialization/ConfigSerializerSettings.h"

#include <string_view>

#include "engine/Debug.h"
#include "sdk/config/ConfigExceptions.h"
#include "sdk/config/Expandable/ExpandableJsonConverter.h"
#include "sdk/config/Serialization/SerializationExtensions.h"
#include "sdk/foundation/Logging/LoggerFactory.h"

namespace Nuvio::Sdk::Configuration {

JsonSerializerSettings ConfigSerializerSettings::Create(
    std::shared_ptr<ExpandableDownloaderProvider> expandableDownloaderProvider,
    std::shared_ptr<Logging::ILogger> logger) {
    JsonSerializerSettings settings;
    settings.Converters = SerializationExtensions::JsonConverters();
    // Appended last, so the converters of the extensions are asked first.
    settings.Converters.push_back(
        std::make_shared<ExpandableJsonConverter>(std::move(expandableDownloaderProvider), nullptr));
    settings.Error = &ConfigSerializerSettings::HandleSerializationError;
    settings.Logger = logger ? std::move(logger) : Logging::LoggerFactory::Create("Config");
    return settings;
}

bool ConfigSerializerSettings::IsJsonExceptionCausedByInvalidSerializationCallbackSignature(
    const std::exception_ptr& error) {
    if (!error) return false;
    // An exception_ptr cannot be inspected directly, so the error is rethrown and caught by type.
    // Other exception types give false.
    try {
        std::rethrow_exception(error);
    } catch (const JsonSerializationException& e) {
        const std::string_view message = e.what();
        // Both fragments are required: a message that only mentions StreamingContext counts as an
        // ordinary bad value.
        return message.find("must have a single parameter of type") != std::string_view::npos &&
               message.find("StreamingContext") != std::string_view::npos;
    } catch (...) {
        return false;
    }
}

void ConfigSerializerSettings::HandleSerializationError(ErrorEventArgs& args) {
    if (IsJsonExceptionCausedByInvalidSerializationCallbackSignature(args.Error)) {
        engine::Debug::LogError(ExceptionFullText(args.Error));
        return;
    }
    args.Handled = true;
}

}  // namespace Nuvio::Sdk::Configuration
