/*
 * Turns the renderer's visibility callbacks into a stored flag and an event, updating the flag
 * first so listeners read the new state.
 */
#include "ui/World/RendererVisibilityNotifier.h"

#include "engine/TypeRegistration.h"

void RendererVisibilityNotifier::OnBecameVisible() {
    m_IsVisible = true;
    onVisibilityChanged.Invoke(true);
}

void RendererVisibilityNotifier::OnBecameInvisible() {
    m_IsVisible = false;
    onVisibilityChanged.Invoke(false);
}

OUTPOST_REGISTER_COMPONENT(RendererVisibilityNotifier)
