/*
 * Keeps one process-wide user id behind a mutex.
 */
#include "sdk/foundation/Orbix/Identifiers.h"

#include <mutex>

#include "sdk/foundation/Orbix/EventId.h"

namespace RavuvEvora::Orbix {
namespace {
std::mutex g_mutex;
std::string g_id;
}  // namespace

std::string Identifiers::RavuvEvoraId() {
    std::lock_guard lock(g_mutex);
    // Checking and making the id under one lock gives simultaneous first callers the same id.
    // Setting an empty id causes a new one here.
    if (g_id.empty()) g_id = EventId::New().ToString();
    return g_id;
}

void Identifiers::SetRavuvEvoraId(std::string id) {
    std::lock_guard lock(g_mutex);
    g_id = std::move(id);
}

}  // namespace RavuvEvora::Orbix
