/*
 * Switches the parts of a countdown panel between a timer-only layout and one with a time-cut
 * button. ShowTimeCut picks the ticket or video look, and ticket changes or RefreshUI adjust it
 * later. The flags set on the way (time cut shown, ticket look, video available, option displayed,
 * enabled) are what GetCutLook and the delayed suggestion check read, so a layout change has to
 * update them together with the objects. Derived classes supply the click action, the visibility
 * reaction and the suggestion's name.
 */
#include "ui/World/WorldTimerWidget.h"

#include "engine/Transform.h"
#include "framework/Singleton/SingletonMB.h"
#include "gameplay/missions/TrackerManager.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/PlayerStack.h"
#include "monetisation/Shop/IAPManager.h"
#include "ui/World/RendererVisibilityNotifier.h"

namespace {
// A reference that yields null is skipped, so a panel can leave out parts it does not use.
void Activate(const engine::Ref<engine::GameObject>& _Go, bool _Active) {
    if (engine::GameObject* go = _Go.Get()) go->SetActive(_Active);
}
// The text getters return references, so the fallback has to outlive the call.
const std::string c_Empty;
}  // namespace

void WorldTimerWidget::Fields(engine::FieldVisitor& _Visitor) {
    FollowCamera::Fields(_Visitor);
    _Visitor.Field("m_InflateButton", m_InflateButton);
    _Visitor.Field("m_Container", m_Container);
    _Visitor.Field("m_TimerContainer", m_TimerContainer);
    _Visitor.Field("m_RVIcon", m_RVIcon);
    _Visitor.Field("m_RVTicketIcon", m_RVTicketIcon);
    _Visitor.Field("m_ReduceTimerLocaKey", m_ReduceTimerLocaKey);
    _Visitor.Field("m_UnlockInstantlyLocaKey", m_UnlockInstantlyLocaKey);
    _Visitor.Field("m_TimerBackGround", m_TimerBackGround);
    _Visitor.Field("m_NoButtonTimerBackGround", m_NoButtonTimerBackGround);
    _Visitor.Field("m_Timer", m_Timer);
    _Visitor.Field("m_ButtonRVImage", m_ButtonRVImage);
    _Visitor.Field("m_RVBackgroundSprite", m_RVBackgroundSprite);
    _Visitor.Field("m_RVTicketBackgroundSprite", m_RVTicketBackgroundSprite);
    _Visitor.Field("m_LoadingRV", m_LoadingRV);
    _Visitor.Field("m_RVRewardTimerReduction", m_RVRewardTimerReduction);
}

void WorldTimerWidget::Awake() {
    FollowCamera::Awake();
    m_Player = SingletonMB<Player>::Instance();
    m_IAPManager = SingletonMB<IAPManager>::Instance();
    m_BaseScale = GetTransform()->LocalScale();
    if (engine::UI::Button* button = m_InflateButton.Get())
        m_Click = button->OnClick().AddListener([this] { OnButtonClicked(); });
    if (Player* player = m_Player.Get()) {
        m_PlayerBlocked = player->onPlayerBlocked.Subscribe([this](bool _B) { OnPlayerBlocked(_B); });
        // Reads the starting state directly instead of through the virtual OnPlayerBlocked;
        // SetButtonInteractable at the end of Awake then applies it.
        m_IsPlayerBlocked = player->IsBlocked();
        if (PlayerStack* stack = player->m_Stack.Get())
            m_TicketsChanged = stack->onHardCurrencyChanged.Subscribe([this] { RVTicketQuantityChanged(); });
    }
    SetButtonInteractable();
}

void WorldTimerWidget::OnDestroy() {
    // The callbacks capture this, so all of them are detached before the base class is torn down.
    m_PlayerBlocked.Unsubscribe();
    m_TicketsChanged.Unsubscribe();
    m_Visibility.Unsubscribe();
    if (engine::UI::Button* button = m_InflateButton.Get()) button->OnClick().RemoveListener(m_Click);
    FollowCamera::OnDestroy();
}

void WorldTimerWidget::OnCameraZoomFactorChanged(float _ZoomFactor) {
    // Multiplies the recorded base scale, not the current one, so factors do not pile up: base 2
    // with factor 1.5 gives 3, and factor 1 then gives 2 again.
    GetTransform()->SetLocalScale(m_BaseScale * _ZoomFactor);
    FollowCamera::OnCameraZoomFactorChanged(_ZoomFactor);
}

void WorldTimerWidget::OnPlayerBlocked(bool _Blocked) {
    m_IsPlayerBlocked = _Blocked;
    SetButtonInteractable();
}

void WorldTimerWidget::SetButtonInteractable() {
    if (engine::UI::Button* button = m_InflateButton.Get()) button->SetInteractable(!m_IsPlayerBlocked);
}

// Both flags are stored before a look is applied, because ApplyVideoLook reads m_RVAvailable and
// starts the check that depends on m_IsTimeCutShown.
void WorldTimerWidget::ShowTimeCut(bool _RVAvailable) {
    m_RVAvailable = _RVAvailable;
    m_IsTimeCutShown = true;
    Activate(m_TimerBackGround, true);
    Activate(m_NoButtonTimerBackGround, false);
    if (engine::UI::Image* image = m_ButtonRVImage.Get()) image->GetGameObject()->SetActive(true);
    Activate(m_TimerContainer, true);
    if (IAPManager::HasRVTicket())
        ApplyTicketLook();
    else
        ApplyVideoLook();
}

// Unlike HideButton, this also switches the timer container on, so it can bring back a countdown
// that was hidden.
void WorldTimerWidget::ShowTimerOnly() {
    m_IsTimeCutShown = false;
    Activate(m_TimerContainer, true);
    Activate(m_NoButtonTimerBackGround, true);
    if (engine::UI::Image* image = m_ButtonRVImage.Get()) image->GetGameObject()->SetActive(false);
    Activate(m_TimerBackGround, false);
    m_IsRvOptionDisplayed = false;
}

void WorldTimerWidget::ApplyTicketLook() {
    m_IsTicketLook = true;
    Activate(m_RVTicketIcon, true);
    if (engine::UI::Image* image = m_ButtonRVImage.Get()) image->SetSprite(m_RVTicketBackgroundSprite.Get());
    Activate(m_RVIcon, false);
    if (engine::UI::Text* text = m_RVRewardTimerReduction.Get()) text->GetGameObject()->SetActive(true);
    Activate(m_LoadingRV, false);
    // Clearing the flag also silences a check that is already waiting: it finds no video option
    // and reports nothing.
    m_IsRvOptionDisplayed = false;
}

// While no video is available, the loading marker replaces both the icon and the caption. The
// option still counts as displayed in that state, so a later RefreshUI(true) can lead to a
// suggestion without laying the button out again.
void WorldTimerWidget::ApplyVideoLook() {
    m_IsTicketLook = false;
    Activate(m_RVTicketIcon, false);
    Activate(m_LoadingRV, !m_RVAvailable);
    Activate(m_RVIcon, m_RVAvailable);
    if (engine::UI::Text* text = m_RVRewardTimerReduction.Get()) text->GetGameObject()->SetActive(m_RVAvailable);
    if (engine::UI::Image* image = m_ButtonRVImage.Get()) image->SetSprite(m_RVBackgroundSprite.Get());
    m_IsRvOptionDisplayed = true;
    UpdateRvSuggestState();
}

// The order of the tests matters: a hidden button gives None whatever the other flags hold, and
// the ticket look wins over video availability.
WorldTimerWidget::CutLook WorldTimerWidget::GetCutLook() const {
    if (!m_IsTimeCutShown) return CutLook::None;
    if (m_IsTicketLook) return CutLook::Ticket;
    return m_RVAvailable ? CutLook::Video : CutLook::Loading;
}

void WorldTimerWidget::RVTicketQuantityChanged() {
    // Only the shown time-cut side changes look: a hidden button offers nothing.
    if (!m_IsTimeCutShown) return;
    if (IAPManager::HasRVTicket())
        ApplyTicketLook();
    else
        ApplyVideoLook();
}

void WorldTimerWidget::RefreshUI(bool _RVAvailable) {
    // Stored even when a ticket keeps the look unchanged, so that ApplyVideoLook has the latest
    // value once the tickets run out.
    m_RVAvailable = _RVAvailable;
    if (IAPManager::HasRVTicket()) return;
    Activate(m_LoadingRV, !_RVAvailable);
    Activate(m_RVIcon, _RVAvailable);
    if (engine::UI::Text* text = m_RVRewardTimerReduction.Get()) text->GetGameObject()->SetActive(_RVAvailable);
    UpdateRvSuggestState();
}

// Leaves the timer container as it is and changes only the button, the backgrounds and the flags.
void WorldTimerWidget::HideButton() {
    m_IsTimeCutShown = false;
    m_IsRvOptionDisplayed = false;
    if (engine::UI::Image* image = m_ButtonRVImage.Get()) image->GetGameObject()->SetActive(false);
    Activate(m_NoButtonTimerBackGround, true);
    Activate(m_TimerBackGround, false);
}

// Hides the container without touching the layout flags, so the same look returns when it is
// enabled again. The suggestion check reads m_IsEnabled and stays silent meanwhile.
void WorldTimerWidget::SetEnabled(bool _Enable) {
    Activate(m_Container, _Enable);
    m_IsEnabled = _Enable;
}

void WorldTimerWidget::SetVisibilityComponent(RendererVisibilityNotifier* _VisibilityComponent) {
    // Drops the previous notifier first, so only the current one reaches OnVisibilityChanged;
    // passing null just detaches.
    m_Visibility.Unsubscribe();
    m_VisibilityComponent = _VisibilityComponent;
    if (_VisibilityComponent)
        m_Visibility = _VisibilityComponent->onVisibilityChanged.Subscribe([this](bool _V) { OnVisibilityChanged(_V); });
}

void WorldTimerWidget::SetTimer(const std::string& _Timer) {
    if (engine::UI::Text* text = m_Timer.Get()) text->SetText(_Timer);
}

const std::string& WorldTimerWidget::TimerText() const {
    const engine::UI::Text* text = m_Timer.Get();
    return text ? text->GetText() : c_Empty;
}

const std::string& WorldTimerWidget::TimeCutCaption() const {
    const engine::UI::Text* text = m_RVRewardTimerReduction.Get();
    return text ? text->GetText() : c_Empty;
}

void WorldTimerWidget::SetReductionText(const std::string& _Text) {
    if (engine::UI::Text* text = m_RVRewardTimerReduction.Get()) text->SetText(_Text);
}

void WorldTimerWidget::UpdateRvSuggestState() {
    // One check per frame, whatever asked for it.
    if (m_SuggestCheck.IsRunning()) return;
    m_SuggestCheck = StartRoutine(CheckRvSuggestDelayed());
}

// Tests the state after the wait, not when the check was asked for. If ShowTimeCut and HideButton
// run in the same frame, m_IsTimeCutShown is false by then and nothing is reported. Requests made
// during the wait share this one check, so it sees their combined result.
engine::Routine WorldTimerWidget::CheckRvSuggestDelayed() {
    co_await engine::NextFrame();
    if (!m_IsRvOptionDisplayed || !m_RVAvailable || !m_IsEnabled || !m_IsTimeCutShown || !CanSuggest()) co_return;
    if (TrackerManager* tracker = SingletonMB<TrackerManager>::Instance()) tracker->SuggestRV(SuggestedRvName());
}
