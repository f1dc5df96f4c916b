/*
 * Passes each entry to a local ConsoleLogger, which joins message and exception text and picks the
 * console level.
 */
#include "sdk/foundation/Logging/ConsoleLogOutput.h"

#include "sdk/foundation/Logging/LoggerFactory.h"

namespace Nuvio::Sdk::Logging {

void ConsoleLogOutput::Push(const std::vector<LogMessage>& messages) {
    ConsoleLogger console;
    for (auto& m : messages) console.Log(m.Level, m.Message, m.Context, m.Exception);
}

}  // namespace Nuvio::Sdk::Logging
