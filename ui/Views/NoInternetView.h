#pragma once

#include "engine/Event.h"
#include "ui/Views/View.h"

// The no-connection screen, shown by the game manager while play needs a connection that is
// missing. Its retry button asks the game manager (listening on onRetry) to check again; the
// manager hides the screen and releases the astronaut.
class NoInternetView : public View<NoInternetView> {
public:
    // Raised by the retry button.
    static inline engine::Event<> onRetry;

    void OnRetryButton();
};
