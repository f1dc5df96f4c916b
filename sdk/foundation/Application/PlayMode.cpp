/*
 * Keeps one process-wide playing flag, which starts as true.
 */
#include "sdk/foundation/Application/PlayMode.h"

#include <atomic>

namespace Nuvio::Sdk::Foundation {
namespace {
std::atomic<bool> g_playing{true};
}

// Relaxed order is enough because the flag publishes no other data.
bool PlayMode::IsPlaying() { return g_playing.load(std::memory_order_relaxed); }
void PlayMode::SetIsPlaying(bool playing) { g_playing.store(playing, std::memory_order_relaxed); }

}  // namespace Nuvio::Sdk::Foundation
