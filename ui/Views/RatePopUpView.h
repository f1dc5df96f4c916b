#pragma once

#include "engine/Event.h"
#include "ui/Views/View.h"

// The rate-the-game pop-up, shown by RateManager. Its send button asks for the store page and
// hides the screen; "not now" hides it. Either way the rating prompt, which listens to these
// events, hears how it was closed.
class RatePopUpView : public View<RatePopUpView> {
public:
    // Raised by the send button, before the screen hides.
    static inline engine::Event<> onSendClicked;
    // Raised by the "not now" button, before the screen hides.
    static inline engine::Event<> onNotNowClicked;

    void SendButtonClick();
    void NotNowButton();
};
