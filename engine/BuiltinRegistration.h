#pragma once

namespace engine::detail {

// Registers, once, the engine's own component types and callable methods (UI, ...). The
// registries run it before their first lookup, so content always finds the engine's types
// without the game having to call anything (and without the linker dropping them).
void EnsureBuiltinRegistrations();

}  // namespace engine::detail
