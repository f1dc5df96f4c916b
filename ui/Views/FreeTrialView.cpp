/*
 * Fills the pop-up from a bonus's data and turns on one of four claim buttons, chosen anew by
 * SetData and whenever the ads manager raises its video availability event. Show takes a hold on
 * the player, recorded in m_IsHolding, and a listener on that event; Release undoes both, from
 * Hide or on destruction. Show does not pick the button itself, so SetData has to run for each new
 * offer. Both click handlers hide the pop-up first and then run the callback stored by SetData.
 */
#include "ui/Views/FreeTrialView.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/MethodRegistry.h"
#include "engine/TypeRegistration.h"
#include "engine/UI/Image.h"
#include "engine/UI/Text.h"
#include "gameplay/player/Player.h"
#include "monetisation/Ads/AdManager.h"
#include "monetisation/Bonus/BonusData.h"
#include "monetisation/Shop/IAPManager.h"

OUTPOST_REGISTER_COMPONENT(FreeTrialView)

namespace {
[[maybe_unused]] const bool c_Registered = [] {
    engine::MethodRegistry::Register("OnClaimButton", &FreeTrialView::OnClaimButton);
    engine::MethodRegistry::Register("OnCloseButton", &FreeTrialView::OnCloseButton);
    return true;
}();

void Activate(const engine::Ref<engine::GameObject>& _Go, bool _Active) {
    if (engine::GameObject* go = _Go.Get()) go->SetActive(_Active);
}
void SetColor(const engine::Ref<engine::UI::Image>& _Image, const engine::Color& _Color) {
    if (engine::UI::Image* image = _Image.Get()) image->SetColor(_Color);
}
}  // namespace

std::string FreeTrialView::Description(const std::string& _Format, const RVBonusData& _Data) {
    // With the default rounding mode, 90 seconds is 1.5 and becomes 2, while 150 seconds is 2.5
    // and becomes 2 as well.
    const int64_t value = _Data.m_HasDescValue ? _Data.m_DescValue
                                               : static_cast<int64_t>(std::nearbyint(_Data.m_TimedDuration / 60.0));
    std::string text = _Format;
    const std::string number = std::to_string(value);
    // The search resumes after the inserted number, so the loop always moves forward: with the
    // value 5, "{0} min, {0}" becomes "5 min, 5".
    for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + number.size()))
        text.replace(at, 3, number);
    return text;
}

void FreeTrialView::SetData(bool _HasFreeTrial, RVBonusData* _BonusData, std::function<void()> _OnClaim,
                            std::function<void()> _OnClose) {
    OnClaim = std::move(_OnClaim);
    OnClose = std::move(_OnClose);
    _hasFreeTrial = _HasFreeTrial;
    // With null data the callbacks, the flag and the buttons still change, while the icon, texts
    // and gradients keep their previous look.
    if (_BonusData) {
        if (const RvBonusPopupData* popup = _BonusData->PopupData.Get()) {
            if (engine::UI::Image* icon = mainIcon.Get()) icon->SetSprite(popup->icon.Get());
            if (engine::UI::Text* title = titleText.Get()) title->SetText(popup->titleText);
            SetColor(topGradient, popup->topGradient);
            SetColor(midGradient, popup->midGradient);
            SetColor(botGradient, popup->botGradient);
            if (engine::UI::Text* desc = descriptionText.Get())
                desc->SetText(Description(popup->descriptionText, *_BonusData));
        }
    }
    UpdateButtons();
}

void FreeTrialView::UpdateButtons() {
    // The order is trial, ticket, video, then loading for whatever remains; a missing ads manager
    // counts as no video.
    const bool ticket = !_hasFreeTrial && IAPManager::HasRVTicket();
    const AdManager* ads = AdManager::Instance();
    const bool video = !_hasFreeTrial && !ticket && ads && ads->m_IsRVAvailable;
    Activate(freeTrialButton, _hasFreeTrial);
    Activate(ticketButton, ticket);
    Activate(rvButton, video);
    Activate(rvLoadingButton, !_hasFreeTrial && !ticket && !video);
}

// A second Show keeps the one hold and the one listener it already has.
void FreeTrialView::Show() {
    View<FreeTrialView>::Show();
    if (!m_IsHolding) {
        m_IsHolding = true;
        if (Player* player = Player::Instance()) player->SetBlocked(true, false, c_BlockOwner);
    }
    if (AdManager* ads = AdManager::Instance())
        m_RVListener = ads->onRewardedVideoAvailable.Subscribe([this](bool) { UpdateButtons(); });
}

// Only the hold this pop-up took is released: a stray Hide leaves other holds alone.
void FreeTrialView::Hide() {
    View<FreeTrialView>::Hide();
    Release();
}

void FreeTrialView::Release() {
    // The listener captures this, so it must be gone before the view is; it is dropped even when
    // no hold was taken.
    m_RVListener.Unsubscribe();
    if (!m_IsHolding) return;
    m_IsHolding = false;
    if (Player* player = Player::Instance()) player->SetBlocked(false, false, c_BlockOwner);
}

void FreeTrialView::OnClaimButton() {
    // With the loading button up there is nothing to claim yet, so the click is ignored and the
    // pop-up stays open.
    if (engine::GameObject* loading = rvLoadingButton.Get(); loading && loading->ActiveSelf()) return;
    // A local copy is run, so the callback may call SetData for another offer without replacing
    // the function being executed.
    std::function<void()> claim = OnClaim;
    Hide();
    if (claim) claim();
}

void FreeTrialView::OnCloseButton() {
    std::function<void()> close = OnClose;
    Hide();
    if (close) close();
}

void FreeTrialView::OnDestroy() {
    // A view destroyed without a Hide would otherwise leave the player blocked.
    Release();
    View<FreeTrialView>::OnDestroy();
}

void FreeTrialView::Fields(engine::FieldVisitor& _Visitor) {
    View<FreeTrialView>::Fields(_Visitor);
    _Visitor.Field("freeTrialButton", freeTrialButton);
    _Visitor.Field("rvButton", rvButton);
    _Visitor.Field("rvLoadingButton", rvLoadingButton);
    _Visitor.Field("ticketButton", ticketButton);
    _Visitor.Field("mainIcon", mainIcon);
    _Visitor.Field("titleText", titleText);
    _Visitor.Field("descriptionText", descriptionText);
    _Visitor.Field("topGradient", topGradient);
    _Visitor.Field("midGradient", midGradient);
    _Visitor.Field("botGradient", botGradient);
}
