#pragma once

#include <string>

#include "sdk/foundation/Delegates/DelegateList.h"

namespace RavuvEvora::Orbix {

// The player's segment identifiers as the last configuration update gave them (also reached
// as RavuvEvora::Tarsk::Config::SegmentationIdentifiers).
class SegmentationIdentifiers {
public:
    static std::string PlayerSegmentsId();
    // Raised on the main thread when the identifiers change after a configuration update.
    static inline Nuvio::Sdk::Foundation::DelegateList<> IdentifiersChanged{"IdentifiersChanged",
                                                                           "RavuvEvora.Orbix.SegmentationIdentifiers"};

    // Used by the remote layer (main thread): stores the identifiers and raises
    // IdentifiersChanged when they differ from the previous ones.
    static void SetPlayerSegmentsId(std::string playerSegmentsId);
    static void Reset();
};

}  // namespace RavuvEvora::Orbix
