#pragma once

#include <string>

namespace RavuvEvora::Orbix {

// The SDK's user id, handed to the ad-mediation plugin and the remote-configuration service.
// Until the start-up sets the stored id, a fresh GUID text is made on first use (and kept
// for the process).
class Identifiers {
public:
    static std::string RavuvEvoraId();
    static void SetRavuvEvoraId(std::string id);
};

}  // namespace RavuvEvora::Orbix
