/*
 * Answers the pop-up's two buttons: each handler, reached by its registered name, raises its own
 * event first and hides the screen afterwards, so listeners are invoked before hiding begins.
 */
#include "ui/Views/RatePopUpView.h"

#include "engine/MethodRegistry.h"
#include "engine/TypeRegistration.h"

OUTPOST_REGISTER_COMPONENT(RatePopUpView)
[[maybe_unused]] static const bool s_RatePopUpMethods = [] {
    engine::MethodRegistry::Register("SendButtonClick", &RatePopUpView::SendButtonClick);
    engine::MethodRegistry::Register("NotNowButton", &RatePopUpView::NotNowButton);
    return true;
}();

void RatePopUpView::SendButtonClick() {
    onSendClicked.Invoke();
    Hide();
}

void RatePopUpView::NotNowButton() {
    onNotNowClicked.Invoke();
    Hide();
}
