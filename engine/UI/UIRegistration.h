#pragma once

namespace engine::UI {

// Registers, once, the UI component types by name (for content) and the UI methods that
// content may call by name. ComponentRegistry runs it before its first lookup, so content
// always finds them; calling it again does nothing.
void RegisterComponents();

}  // namespace engine::UI
