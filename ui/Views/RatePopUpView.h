#pragma once

#include "ui/Views/View.h"

// The rate-the-game pop-up, shown by RateManager. Its send button opens the store page and
// hides the screen; "not now" hides it. Either way the rating prompt hears how it was closed.
class RatePopUpView : public View<RatePopUpView> {
public:
    void SendButtonClick();
    void NotNowButton();
};
