/*
 * Keeps one process-wide segments id behind a mutex and tells subscribers when it changes.
 */
#include "sdk/foundation/Orbix/SegmentationIdentifiers.h"

#include <mutex>

namespace RavuvEvora::Orbix {
namespace {
std::mutex g_mutex;
std::string g_playerSegmentsId;
}  // namespace

std::string SegmentationIdentifiers::PlayerSegmentsId() {
    std::lock_guard lock(g_mutex);
    return g_playerSegmentsId;
}

void SegmentationIdentifiers::SetPlayerSegmentsId(std::string playerSegmentsId) {
    {
        std::lock_guard lock(g_mutex);
        if (g_playerSegmentsId == playerSegmentsId) return;
        g_playerSegmentsId = std::move(playerSegmentsId);
    }
    // Raised outside the lock so that handlers can call PlayerSegmentsId.
    IdentifiersChanged.Invoke();
}

void SegmentationIdentifiers::Reset() {
    std::lock_guard lock(g_mutex);
    // Clears the id without raising IdentifiersChanged; subscribed handlers stay.
    g_playerSegmentsId.clear();
}

}  // namespace RavuvEvora::Orbix
