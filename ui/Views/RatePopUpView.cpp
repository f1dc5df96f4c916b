#include "ui/Views/RatePopUpView.h"

#include "engine/MethodRegistry.h"
#include "engine/TypeRegistration.h"
#include "flow/Rate/RateManager.h"

OUTPOST_REGISTER_COMPONENT(RatePopUpView)
[[maybe_unused]] static const bool s_RatePopUpMethods = [] {
    engine::MethodRegistry::Register("SendButtonClick", &RatePopUpView::SendButtonClick);
    engine::MethodRegistry::Register("NotNowButton", &RatePopUpView::NotNowButton);
    return true;
}();

void RatePopUpView::SendButtonClick() {
    if (RateManager* rate = RateManager::Instance()) {
        rate->OpenUrl();
        rate->RatePopupWasClosed(RateGameChoice::Rate);
    }
    Hide();
}

void RatePopUpView::NotNowButton() {
    if (RateManager* rate = RateManager::Instance()) rate->RatePopupWasClosed(RateGameChoice::NotNow);
    Hide();
}
