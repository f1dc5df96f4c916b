/*
 * Lets PatchApplier hand over a failed operation, with its patch and the caught exception, without
 * knowing how it is reported.
 */
#pragma once

#include <exception>

namespace Nuvio::Sdk::Configuration {

class IPatchOperation;
class CompletePatchData;

class IPatchingReport {
public:
    virtual ~IPatchingReport() = default;
    virtual void LogFailedOperation(const IPatchOperation& operation, const CompletePatchData& patch,
                                    const std::exception_ptr& error) = 0;
};

}  // namespace Nuvio::Sdk::Configuration
