#pragma once

#include "sdk/config/Patching/IPatchingReport.h"

namespace Nuvio::Sdk::Configuration {

// Writes each failed operation to the engine log as one error:
// "Failed to apply patch operation '<operation type>'\nConfig Id: <id>\nSource: <source>\n<error>".
class PatchingReport final : public IPatchingReport {
public:
    void LogFailedOperation(const IPatchOperation& operation, const CompletePatchData& patch,
                            const std::exception_ptr& error) override;
};

}  // namespace Nuvio::Sdk::Configuration
