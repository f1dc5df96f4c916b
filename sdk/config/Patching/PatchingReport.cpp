/*
 * Builds one multi-line error text from the operation, its patch and the exception, and sends it
 * to the engine log.
 */
#include "sdk/config/Patching/PatchingReport.h"

#include "engine/Debug.h"
#include "sdk/config/ConfigExceptions.h"
#include "sdk/config/Patching/CompletePatchData.h"

namespace Nuvio::Sdk::Configuration {

void PatchingReport::LogFailedOperation(const IPatchOperation& operation, const CompletePatchData& patch,
                                        const std::exception_ptr& error) {
    // typeid on the reference names the concrete operation class, not the interface. The source is
    // blank when the patch has none.
    engine::Debug::LogError("Failed to apply patch operation '" + ShortTypeName(typeid(operation)) +
                            "'\nConfig Id: " + operation.TargetConfigId() + "\nSource: " + patch.SourceName() +
                            "\n" + ExceptionFullText(error));
}

}  // namespace Nuvio::Sdk::Configuration
