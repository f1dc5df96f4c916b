#include "ui/Views/RatePopUpView.h"

#include "framework/Rate/RateManager.h"

void RatePopUpView::Show() {
    m_IsVisible = true;
    ++m_ShowCount;
}

void RatePopUpView::Hide() { m_IsVisible = false; }

void RatePopUpView::SendButtonClick() {
    if (RateManager* rate = RateManager::Instance()) rate->OpenUrl();
    Hide();
}

void RatePopUpView::NotNowButton() { Hide(); }
