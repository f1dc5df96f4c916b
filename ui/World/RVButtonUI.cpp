/*
 * Dresses a rewarded-video button and switches it between its looks. InitButton sets the content
 * once, then SetRVTicketLayout or SetRVLayout picks the background, the button's interactivity and
 * the container to show. Both layout calls write all four containers, so looks can follow each
 * other in any order. SetFillAmount goes with the automatic look, the one that turns the
 * background into a horizontal fill.
 */
#include "ui/World/RVButtonUI.h"

#include "engine/Transform.h"
#include "engine/TypeRegistration.h"

namespace {
void Activate(engine::Ref<engine::GameObject>& _Go, bool _Active) {
    if (engine::GameObject* go = _Go.Get()) go->SetActive(_Active);
}
}  // namespace

void RVButtonUI::InitButton(engine::Sprite* _Icon, const std::string& _Title, const std::string& _Desc,
                            float _FontSize, float _YOffset, bool _IsTimed) {
    if (engine::UI::Image* icon = m_Icon.Get()) icon->SetSprite(_Icon);
    if (engine::UI::Text* title = m_Title.Get()) {
        title->SetText(_Title);
        title->SetFontSize(_FontSize);
    }
    if (engine::UI::Text* desc = m_Desc.Get()) desc->SetText(_Desc);
    if (_Desc.empty()) {
        // The shift is added to the current world position, and both containers get it because
        // either may be shown later.
        const engine::Vector3 up = engine::Vector3::Up() * _YOffset;
        if (engine::GameObject* go = m_RVTicketContainer.Get())
            go->GetTransform()->SetPosition(go->GetTransform()->Position() + up);
        if (engine::GameObject* go = m_RVNormalContainer.Get())
            go->GetTransform()->SetPosition(go->GetTransform()->Position() + up);
    }
    // Each container has its own timer image, so both are set whichever look comes next.
    Activate(m_TicketTimerImg, _IsTimed);
    Activate(m_NormalTimerImg, _IsTimed);
}

void RVButtonUI::SetTitle(const std::string& _Title) {
    if (engine::UI::Text* title = m_Title.Get()) title->SetText(_Title);
}

// Besides the sprite this restores the sliced type, which undoes the filled type left by the
// automatic look.
void RVButtonUI::SetSliced(engine::Sprite* _Sprite) {
    engine::UI::Image* image = m_ButtonImage.Get();
    if (!image) return;
    image->SetSprite(_Sprite);
    image->SetType(engine::UI::Image::Type::Sliced);
    image->SetFillCenter(true);
    image->SetPixelsPerUnitMultiplier(m_backgroundPixelPerUnitMultiplier);
}

void RVButtonUI::SetRVTicketLayout() {
    if (engine::UI::Button* button = m_Button.Get()) {
        // Enabled and interactable are separate switches, and both are set because an earlier
        // layout may have left the button not interactable.
        button->SetEnabled(true);
        button->SetInteractable(true);
    }
    SetSliced(m_RVTicketSprite.Get());
    Activate(m_RVTicketContainer, true);
    Activate(m_RVNormalContainer, false);
    Activate(m_RVLoadingContainer, false);
    Activate(m_RVLimitReachedContainer, false);
}

// The daily limit wins over the automatic trigger, and both win over the plain look. In those
// first two cases the button stays interactable even with no video available; only the plain look
// ties it to availability.
void RVButtonUI::SetRVLayout(bool _IsRVAvailable, bool _DailyAdLimitReached, bool _AutoTrigger) {
    engine::UI::Button* button = m_Button.Get();
    if (button) button->SetEnabled(true);
    if (_DailyAdLimitReached) {
        if (button) button->SetInteractable(true);
        SetSliced(m_RVLimitReachedSprite.Get());
    } else if (_AutoTrigger) {
        if (button) button->SetInteractable(true);
        if (engine::UI::Image* image = m_ButtonImage.Get()) {
            image->SetSprite(m_RVAutoFillSprite.Get());
            // SetSliced is bypassed here because the background has to be of the filled type for
            // SetFillAmount to drive it. The fill amount itself isn't reset, so the caller sets
            // it.
            image->SetType(engine::UI::Image::Type::Filled);
            image->SetFillMethod(engine::UI::Image::FillMethod::Horizontal);
        }
    } else {
        if (button) button->SetInteractable(_IsRVAvailable);
        SetSliced(m_RVNormalSprite.Get());
    }
    Activate(m_RVTicketContainer, false);
    // Exactly one of these three containers ends up active. No video gives loading, whatever the
    // limit; a video with the limit reached gives the limit container; a video without it gives
    // the normal one.
    Activate(m_RVNormalContainer, _IsRVAvailable && !_DailyAdLimitReached);
    Activate(m_RVLoadingContainer, !_IsRVAvailable);
    Activate(m_RVLimitReachedContainer, _IsRVAvailable && _DailyAdLimitReached);
}

void RVButtonUI::SetFillAmount(float _Fill) {
    if (engine::UI::Image* image = m_ButtonImage.Get()) image->SetFillAmount(_Fill);
}

void RVButtonUI::Fields(engine::FieldVisitor& _Visitor) {
    WorldButtonUI::Fields(_Visitor);
    _Visitor.Field("m_Icon", m_Icon);
    _Visitor.Field("m_Title", m_Title);
    _Visitor.Field("m_Desc", m_Desc);
    _Visitor.Field("m_ButtonImage", m_ButtonImage);
    _Visitor.Field("m_RVNormalSprite", m_RVNormalSprite);
    _Visitor.Field("m_RVAutoFillSprite", m_RVAutoFillSprite);
    _Visitor.Field("m_RVTicketSprite", m_RVTicketSprite);
    _Visitor.Field("m_RVLimitReachedSprite", m_RVLimitReachedSprite);
    _Visitor.Field("m_RVTicketContainer", m_RVTicketContainer);
    _Visitor.Field("m_RVNormalContainer", m_RVNormalContainer);
    _Visitor.Field("m_RVLoadingContainer", m_RVLoadingContainer);
    _Visitor.Field("m_RVLimitReachedContainer", m_RVLimitReachedContainer);
    _Visitor.Field("m_TicketTimerImg", m_TicketTimerImg);
    _Visitor.Field("m_NormalTimerImg", m_NormalTimerImg);
    _Visitor.Field("m_backgroundPixelPerUnitMultiplier", m_backgroundPixelPerUnitMultiplier);
}

OUTPOST_REGISTER_COMPONENT(RVButtonUI)
