#pragma once

#include <memory>
#include <vector>

#include "sdk/config/Patching/Guid.h"
#include "sdk/config/Patching/IPatchOperation.h"

namespace Nuvio::Sdk::Configuration {

// The operations a patch source produces, with the identity of this version of them.
class Patch {
public:
    Patch() = default;
    Patch(Configuration::Guid guid, std::vector<std::shared_ptr<IPatchOperation>> operations)
        : _guid(guid), _operations(std::move(operations)) {}

    const Configuration::Guid& Guid() const { return _guid; }
    const std::vector<std::shared_ptr<IPatchOperation>>& Operations() const { return _operations; }

private:
    Configuration::Guid _guid;
    std::vector<std::shared_ptr<IPatchOperation>> _operations;
};

}  // namespace Nuvio::Sdk::Configuration
