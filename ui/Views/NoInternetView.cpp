/*
 * Forwards the retry button to the static onRetry event; the handler is registered by name during
 * static initialisation.
 */
#include "ui/Views/NoInternetView.h"

#include "engine/MethodRegistry.h"
#include "engine/TypeRegistration.h"

OUTPOST_REGISTER_COMPONENT(NoInternetView)
[[maybe_unused]] static const bool s_NoInternetMethods = [] {
    engine::MethodRegistry::Register("OnRetryButton", &NoInternetView::OnRetryButton);
    return true;
}();

void NoInternetView::OnRetryButton() { onRetry.Invoke(); }
