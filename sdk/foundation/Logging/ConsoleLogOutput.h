#pragma once

#include "sdk/foundation/Logging/ILogOutput.h"

namespace Nuvio::Sdk::Logging {

// Writes the kept entries to the engine console at the level the fallback logger uses.
class ConsoleLogOutput final : public ILogOutput {
public:
    void Initialize() override {}
    void Push(const std::vector<LogMessage>& messages) override;
};

}  // namespace Nuvio::Sdk::Logging
