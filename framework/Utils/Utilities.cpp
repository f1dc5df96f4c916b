/*
 * Builds and logs the error line for a rejected JSON payload, leaving out the "for" part when the
 * key is empty.
 */
#include "framework/Utils/Utilities.h"

#include "engine/Debug.h"

namespace Utils {

void Utilities::LogMalformedPayload(std::string_view _key, std::string_view _reason) {
    std::string line = "[Utilities] Malformed JSON payload";
    if (!_key.empty()) {
        line += " for ";
        line += _key;
    }
    line += ", using the defaults: ";
    line += _reason;
    engine::Debug::LogError(line);
}

}  // namespace Utils
