#pragma once

#include "framework/Singleton/SingletonMB.h"

// The rate-the-game pop-up: its send button opens the store page through RateManager and
// hides the screen; "not now" hides it. Only what the rating prompt needs: visibility.
class RatePopUpView : public SingletonMB<RatePopUpView> {
public:
    virtual void Show();
    virtual void Hide();
    bool IsVisible() const { return m_IsVisible; }
    int32_t ShowCount() const { return m_ShowCount; }

    void SendButtonClick();
    void NotNowButton();

private:
    bool m_IsVisible = false;
    int32_t m_ShowCount = 0;
};
