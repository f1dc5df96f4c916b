/*
 * Runs the in-game HUD: setters push values into its widgets, and button handlers pass taps on to
 * the camera, player, mini-map, settings and shop. Currency and bonus lines are created on
 * registration and found again by key, so a Register call has to come before the matching Set
 * call. Alerts are coroutines whose handles are kept so that they can be restarted or stopped.
 * Awake subscribes to the phase and zoom events and OnDestroy releases them. Entering the GAME
 * phase picks the old or new bag layout.
 */
#include "ui/Views/ProgressionView.h"

#include "engine/Debug.h"
#include "engine/Instantiate.h"
#include "engine/Mathf.h"
#include "engine/MethodRegistry.h"
#include "engine/Time.h"
#include "engine/TypeRegistration.h"
#include "framework/Flow/FSMManager.h"
#include "framework/Tunables/DVR.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/MainCamera.h"
#include "gameplay/player/Player.h"
#include "gameplay/world/Meta/MiniMap.h"
#include "monetisation/Bonus/BonusData.h"
#include "monetisation/Shop/IAPManager.h"
#include "ui/CurrencyStr.h"
#include "ui/Input/VisualJoystick.h"
#include "ui/Views/SettingsView.h"

OUTPOST_REGISTER_COMPONENT(ProgressionView)
[[maybe_unused]] static const bool s_ProgressionViewMethods = [] {
    engine::MethodRegistry::Register("OnMiniMapButton", &ProgressionView::OnMiniMapButton);
    engine::MethodRegistry::Register("OnZoomButton", &ProgressionView::OnZoomButton);
    engine::MethodRegistry::Register("OnBagButton", &ProgressionView::OnBagButton);
    engine::MethodRegistry::Register("OnSettingsButton", &ProgressionView::OnSettingsButton);
    engine::MethodRegistry::Register("OnShopButton", &ProgressionView::OnShopButton);
    engine::MethodRegistry::Register("OnNoAdsButton", &ProgressionView::OnNoAdsButton);
    engine::MethodRegistry::Register("OnStarterPackButton", &ProgressionView::OnStarterPackButton);
    engine::MethodRegistry::Register("OnVIPButton", &ProgressionView::OnVIPButton);
    engine::MethodRegistry::Register("OnGoldenPackButton", &ProgressionView::OnGoldenPackButton);
    return true;
}();

void ProgressionView::Awake() {
    View::Awake();
    // Either may be missing at this point: the camera is checked before use, and Shop() looks the
    // shop up again.
    m_MainCamera = SingletonMB<MainCamera>::Instance();
    m_IAPManager = SingletonMB<IAPManager>::Instance();
    // Stored before a pulse can scale the text, as WorkerPulse multiplies this value and restores
    // it at the end.
    if (engine::Transform* tr = m_WorkerCountTextTr.Get()) m_WorkerCountTextTrScale = tr->LocalScale();
    // These start hidden whatever state the scene gave them; the bag objects are switched on
    // later, by OnGamePhaseChanged.
    SetActive(m_MiniMapButton, false);
    SetActive(m_OldBagGo, false);
    SetActive(m_NewBagGo, false);
    SetActive(m_TutoZoom, false);
    SetActive(m_LeftTutoSell, false);
    SetActive(m_RightTutoSell, false);
    SetActive(m_TutoShop, false);
    SetActive(m_TutoMinimap, false);
    // The minus icon is the one OnZoomStatusChanged shows for a status of true, so the button
    // starts in that state until an event says otherwise.
    if (engine::UI::Image* image = m_ZoomButtonImage.Get()) image->SetSprite(m_ZoomMinusIcon.Get());
    // The subscriptions are kept in members because their lambdas capture this and have to be
    // released in OnDestroy.
    m_PhaseListener = FSMManager::onGamePhaseChanged.Subscribe(
        [this](GamePhase _Old, GamePhase _New) { OnGamePhaseChanged(_Old, _New); });
    if (MainCamera* camera = m_MainCamera.Get())
        m_ZoomListener = camera->onZoomStatusChanged.Subscribe([this](bool _Status) { OnZoomStatusChanged(_Status); });
}

void ProgressionView::OnDestroy() {
    // Released before the base teardown, so that no event reaches a view that is partly destroyed.
    m_PhaseListener.Unsubscribe();
    m_ZoomListener.Unsubscribe();
    View::OnDestroy();
}

void ProgressionView::OnGamePhaseChanged(GamePhase _Old, GamePhase _New) {
    (void)_Old;
    // Other phases leave the layout as it is; the bag setting is read and applied on entering
    // GAME.
    if (_New != GamePhase::GAME) return;
    bool oldBag = DVR::ENABLE_OLD_BAG_SYSTEM();
    SetActive(m_OldBagGo, oldBag);
    SetActive(m_NewBagGo, !oldBag);
    if (engine::UI::RectTransform* counter = m_BagCounterTr.Get()) counter->GetGameObject()->SetActive(oldBag);
    if (engine::UI::RectTransform* container = m_CurrencyContainer.Get()) {
        engine::Vector2 p = container->AnchoredPosition();
        // The counter is shown with the old bag only, so the currency lines get a different height
        // for each layout. The position is read first to keep its x.
        p.y = oldBag ? m_BagCounterCurrencyYOffset : m_NormalCurrencyYOffset;
        container->SetAnchoredPosition(p);
    }
}

void ProgressionView::OnZoomStatusChanged(bool _Status) {
    if (engine::UI::Image* image = m_ZoomButtonImage.Get())
        image->SetSprite(_Status ? m_ZoomMinusIcon.Get() : m_ZoomPlusIcon.Get());
}

engine::Vector2 ProgressionView::GetJoystickPosition() const {
    // A missing joystick gives the zero vector, so callers need no null check of their own.
    CustomPackages::VisualJoystick* joystick = m_Joystick.Get();
    return joystick ? joystick->GetJoystickPosition() : engine::Vector2::Zero();
}

// --- Resource lines --------------------------------------------------------------------

void ProgressionView::RegisterMoney(CurrencyData* _Data) {
    // Money has a fixed line of its own and no entry in m_Currencies, so registering it just sets
    // the icon.
    if (CurrencyLine* line = m_MoneyLine.Get(); line && _Data) line->SetIcon(_Data->m_Icon.Get());
}

void ProgressionView::RegisterCurrency(CurrencyData* _Data) {
    if (!_Data) return;
    // A second registration under the same name is ignored, which avoids a duplicate line.
    if (m_Currencies.count(_Data->Name())) return;
    CurrencyLine* line = nullptr;
    if (m_CurrencyLinePrefab) {
        // Without a container the line is placed directly under the view.
        engine::Transform* parent = m_CurrencyContainer ? m_CurrencyContainer->GetTransform() : GetTransform();
        line = engine::Instantiate(m_CurrencyLinePrefab, parent);
    }
    if (line) line->SetIcon(_Data->m_Icon.Get());
    // Stored even when no line could be made: the name then counts as registered, and SetCurrency
    // skips the missing line.
    m_Currencies[_Data->Name()] = CurrencyStruct{_Data, line};
}

void ProgressionView::EnableCurrencyContainer(bool _Enable) {
    if (engine::UI::RectTransform* container = m_CurrencyContainer.Get()) container->GetGameObject()->SetActive(_Enable);
}

void ProgressionView::SetMoney(int32_t _Value) {
    if (CurrencyLine* line = m_MoneyLine.Get()) line->SetCount(_Value);
}

void ProgressionView::SetRVTicket(int32_t _Value) {
    if (CurrencyLine* line = m_RVTicketsLine.Get()) line->SetCount(_Value);
}

void ProgressionView::SetCurrency(const std::string& _Name, int32_t _Value) {
    auto it = m_Currencies.find(_Name);
    // An unregistered name is ignored silently, whereas SetBonusFill logs an error for an unknown
    // key.
    if (it == m_Currencies.end()) return;
    if (CurrencyLine* line = it->second.m_Line.Get()) {
        // A currency at zero or below hides its line. The count is written either way, so no old
        // number is left on the line.
        line->GetGameObject()->SetActive(_Value > 0);
        line->SetCount(_Value);
    }
}

// --- Bonus lines -----------------------------------------------------------------------

void ProgressionView::RegisterBonus(RVBonusData* _Data) {
    if (!_Data) return;
    BonusLine* line = nullptr;
    if (m_BonusLinePrefab) {
        engine::Transform* parent = m_BonusContainer ? m_BonusContainer.Get() : GetTransform();
        line = engine::Instantiate(m_BonusLinePrefab, parent);
    }
    if (line) {
        line->Init(_Data);
        line->SetFill(0.0f);
    }
    m_Bonuses[_Data->m_BonusKey] = BonusStruct{_Data, line};
}

void ProgressionView::UnregisterBonus(BonusData* _Data) {
    if (!_Data || m_Bonuses.empty()) return;
    const std::string& key = _Data->m_BonusKey;
    // The flash is stopped before its line is destroyed, and its entry is erased so that no old
    // handle stays under the key if the bonus is registered again.
    if (auto flash = m_BonusFlashes.find(key); flash != m_BonusFlashes.end()) {
        if (flash->second) StopRoutine(flash->second);
        m_BonusFlashes.erase(flash);
    }
    auto it = m_Bonuses.find(key);
    if (it == m_Bonuses.end()) return;
    if (BonusLine* line = it->second.m_Line.Get()) engine::Object::Destroy(line->GetGameObject());
    m_Bonuses.erase(it);
}

void ProgressionView::SetBonusFill(RVBonusData* _Data, float _Fill) {
    if (!_Data) return;
    auto it = m_Bonuses.find(_Data->m_BonusKey);
    if (it == m_Bonuses.end()) {
        engine::Debug::LogError("[ProgressionView] SetBonusFill - Can't find the key " + _Data->m_BonusKey);
        return;
    }
    if (BonusLine* line = it->second.m_Line.Get()) line->SetFill(_Fill);
}

void ProgressionView::SetBonusFlashing(RVBonusData* _Data) {
    if (!_Data) return;
    auto it = m_Bonuses.find(_Data->m_BonusKey);
    if (it == m_Bonuses.end() || !it->second.m_Line) return;
    // Repeated calls leave an existing flash alone, so it does not start over each time.
    if (auto flash = m_BonusFlashes.find(_Data->m_BonusKey); flash != m_BonusFlashes.end() && flash->second) return;
    m_BonusFlashes[_Data->m_BonusKey] = StartRoutine(BonusFlash(it->second.m_Line));
}

bool ProgressionView::IsBonusFlashing(const std::string& _Key) const {
    auto it = m_BonusFlashes.find(_Key);
    return it != m_BonusFlashes.end() && it->second.IsRunning();
}

// --- Counters ----------------------------------------------------------------------------

void ProgressionView::SetBagCounter(int32_t _Count, int32_t _Capacity) {
    if (engine::UI::Text* text = m_BagCounter.Get())
        text->SetText(CurrencyStr::Format(_Count) + "/" + CurrencyStr::Format(_Capacity));
}

// The counterpart of PlayBagFullEffect: this alert belongs to the new bag and that effect to the
// old one. Each returns at once under the other setting, so a caller can use both without checking
// which bag is active.
void ProgressionView::SetBagFullAlert(bool _Enable) {
    if (DVR::ENABLE_OLD_BAG_SYSTEM()) return;
    SetActive(m_BagFullAlertGo, _Enable);
}

void ProgressionView::PlayBagFullEffect() {
    if (!DVR::ENABLE_OLD_BAG_SYSTEM()) return;
    // Two pulses at once would take turns writing the same colour and scale, so the earlier one is
    // stopped.
    if (m_BagFullEffect) StopRoutine(m_BagFullEffect);
    m_BagFullEffect = StartRoutine(BagFullPulse());
}

void ProgressionView::EnableWorkerCounter(bool _Enable) { SetActive(m_WorkerCountContainer, _Enable); }

void ProgressionView::SetWorkerCount(int32_t _Count, int32_t _Total) {
    if (engine::UI::Text* text = m_WorkerCountText.Get()) text->SetText(std::to_string(_Count) + "/" + std::to_string(_Total));
}

void ProgressionView::PlayWorkerPulse(engine::Color _Color) {
    // A request made while the view is hidden is dropped, not kept for later.
    if (!IsVisible()) return;
    if (m_WorkerPulse) StopRoutine(m_WorkerPulse);
    m_WorkerPulse = StartRoutine(WorkerPulse(_Color));
}

// Plays m_AlertCurve through once, with k blending both colour and scale from the base to the
// alert look. If m_AlertScaleFactor is 1.2, k = 0.5 gives a scale of 1 + 0.2 * 0.5 = 1.1.
engine::Routine ProgressionView::BagFullPulse() {
    engine::UI::Text* text = m_BagCounter.Get();
    // Fetched once; later uses are guarded by m_BagCounter, as the text may be destroyed while the
    // routine waits for a frame.
    engine::Transform* tr = text ? text->GetTransform() : nullptr;
    float t = 0.0f;
    while (t < 1.0f) {
        // With a duration of 0.5 and a frame of 0.1 s, t grows by 0.2 a step. A duration of zero
        // or less completes the pulse in a single step.
        t += m_AlertDuration > 0.0f ? engine::Time::DeltaTime() / m_AlertDuration : 1.0f;
        float k = engine::Mathf::Clamp01(m_AlertCurve.Evaluate(t));
        if (m_BagCounter) {
            m_BagCounter->SetColor(engine::Color::LerpUnclamped(m_BaseColor, m_AlertColor, k));
            tr->SetLocalScale(engine::Vector3::One() * (1.0f + (m_AlertScaleFactor - 1.0f) * k));
        }
        // Leaving before the wait lets the last step and the reset below happen in the same frame.
        if (t >= 1.0f) break;
        co_await engine::NextFrame();
    }
    if (m_BagCounter) tr->SetLocalScale(engine::Vector3::One());
}

// Keeps the timing of BagFullPulse, but the caller gives the colour and the scale is relative to
// the one stored in Awake. The widgets are fetched again at each step because they may disappear
// between frames.
engine::Routine ProgressionView::WorkerPulse(engine::Color _Color) {
    float t = 0.0f;
    while (t < 1.0f) {
        t += m_AlertDuration > 0.0f ? engine::Time::DeltaTime() / m_AlertDuration : 1.0f;
        float k = engine::Mathf::Clamp01(m_AlertCurve.Evaluate(t));
        if (engine::UI::Text* text = m_WorkerCountText.Get())
            text->SetColor(engine::Color::LerpUnclamped(m_BaseColor, _Color, k));
        if (engine::Transform* tr = m_WorkerCountTextTr.Get())
            tr->SetLocalScale(m_WorkerCountTextTrScale * (1.0f + (m_AlertScaleFactor - 1.0f) * k));
        if (t >= 1.0f) break;
        co_await engine::NextFrame();
    }
    // The curve need not end at zero, so the base colour and the stored scale are put back
    // explicitly.
    if (engine::UI::Text* text = m_WorkerCountText.Get()) text->SetColor(m_BaseColor);
    if (engine::Transform* tr = m_WorkerCountTextTr.Get()) tr->SetLocalScale(m_WorkerCountTextTrScale);
}

// Repeats the alert pulse with a one-second rest in between, until the line is gone or
// UnregisterBonus stops the routine. The reference is taken by value so that the coroutine holds
// its own copy while suspended.
engine::Routine ProgressionView::BonusFlash(engine::Ref<BonusLine> _Line) {
    while (_Line) {
        engine::Color start = _Line->GetFillBackgroundColor();
        engine::Color target = m_AlertColor;
        // The alert colour takes the line's own alpha, so the pulse changes the tint and not the
        // transparency.
        target.a = start.a;
        float t = 0.0f;
        // The line is tested again after each wait, because it can be destroyed while the routine
        // is suspended.
        while (t < 1.0f && _Line) {
            t += m_AlertDuration > 0.0f ? engine::Time::DeltaTime() / m_AlertDuration : 1.0f;
            float k = engine::Mathf::Clamp01(m_AlertCurve.Evaluate(t));
            _Line->SetColor(engine::Color::LerpUnclamped(start, target, k));
            _Line->SetScale(engine::Vector3::One() * (1.0f + (m_AlertScaleFactor - 1.0f) * k));
            if (t >= 1.0f) break;
            co_await engine::NextFrame();
        }
        co_await engine::WaitForSeconds(1.0f);
    }
}

// --- Buttons -----------------------------------------------------------------------------

void ProgressionView::EnableButtonInteraction(bool _Enable) {
    // This switches the button components and leaves their objects active, so the buttons are not
    // removed from the screen. Unset buttons are skipped.
    for (engine::UI::Button* button : {m_ZoomButton.Get(), m_ShopButton.Get(), m_NoAdsButton.Get(),
                                       m_StarterPackButton.Get(), m_SettingButton.Get(), m_BagLeftButton.Get(),
                                       m_BagRightButton.Get()})
        if (button) button->SetEnabled(_Enable);
    // The mini-map button is held as an object, so its button component has to be looked up first.
    if (engine::GameObject* miniMap = m_MiniMapButton.Get()) {
        if (engine::UI::Button* button = miniMap->GetComponent<engine::UI::Button>()) button->SetEnabled(_Enable);
    }
}

void ProgressionView::EnableSellTuto(bool _Enable, bool _FromStoryTelling) {
    // An ordinary hide request does not close a hint opened by storytelling: after (true, true), a
    // call with (false, false) returns here, while (false, true) hides it. A later (true, false)
    // clears the flag, and an ordinary hide works again.
    if (!_Enable && !_FromStoryTelling && m_SellTutoFromStoryTelling) return;
    m_SellTutoFromStoryTelling = _FromStoryTelling;
    SetActive(DVR::ENABLE_OLD_BAG_SYSTEM() ? m_LeftTutoSell : m_RightTutoSell, _Enable);
}

void ProgressionView::ChangeNoAdsButtonVisibleState(bool _Visible) {
    if (engine::UI::Button* button = m_NoAdsButton.Get()) button->GetGameObject()->SetActive(_Visible);
}

void ProgressionView::SetNoAdsPopUpUI(engine::Sprite* _Sprite) {
    if (engine::UI::Image* image = m_NoAdsPackImg.Get()) image->SetSprite(_Sprite);
}

void ProgressionView::SetStarterPackPopUpUI(engine::Sprite* _Sprite) {
    if (engine::UI::Image* image = m_StarterPackImg.Get()) image->SetSprite(_Sprite);
}

bool ProgressionView::IsNoAdButtonActivated() const {
    // Reads back what ChangeNoAdsButtonVisibleState sets; a missing button counts as not
    // activated.
    engine::UI::Button* button = m_NoAdsButton.Get();
    return button && button->GetGameObject()->ActiveSelf();
}

void ProgressionView::SetGoldenPackTimer(const std::string& _Timer) {
    if (engine::UI::Text* text = m_GoldenPackTimer.Get()) text->SetText(_Timer);
}

// Switches whole objects, unlike EnableButtonInteraction, and keeps the two shop buttons in the
// same state.
void ProgressionView::ChangeShopButtonEnabledState(bool _Enabled) {
    if (engine::UI::Button* button = m_ShopButton.Get()) button->GetGameObject()->SetActive(_Enabled);
    if (engine::UI::Button* button = m_RVTicketShopButton.Get()) button->GetGameObject()->SetActive(_Enabled);
}

void ProgressionView::EnableAdAlert(bool _Enable) {
    // Recorded apart from the container, so the flag is right even when no container is set.
    m_IsAdAlertEnabled = _Enable;
    SetActive(m_AdAlertContainer, _Enable);
}

void ProgressionView::SetAdAlertTime(const std::string& _Time) {
    m_AdAlertTime = _Time;
    if (engine::UI::Text* text = m_AdAlertTimeText.Get()) text->SetText(_Time);
}

void ProgressionView::OnMiniMapButton() {
    if (MiniMap* miniMap = SingletonMB<MiniMap>::Instance()) miniMap->DisplayMiniMap();
}

void ProgressionView::OnZoomButton() {
    MainCamera* camera = m_MainCamera.Get();
    if (!camera) return;
    // Interaction stays off until the camera runs the callback, so a second tap cannot toggle the
    // zoom in between. The camera check has to come before this line: without a camera, nothing
    // would turn interaction on again.
    SetInteractable(false);
    camera->ToggleZoom([this] { SetInteractable(true); });
}

void ProgressionView::OnBagButton() {
    if (Player* player = SingletonMB<Player>::Instance()) player->EnableDesk(true, true);
}

void ProgressionView::OnSettingsButton() {
    if (SettingsView* settings = SingletonMB<SettingsView>::Instance()) settings->Show();
}

IAPManager* ProgressionView::Shop() {
    // Covers a shop that did not exist yet when Awake ran: the lookup is repeated until it
    // succeeds, then the stored reference is used.
    if (!m_IAPManager) m_IAPManager = SingletonMB<IAPManager>::Instance();
    return m_IAPManager.Get();
}

void ProgressionView::OnShopButton() {
    if (IAPManager* shop = Shop()) shop->OpenShop();
}

void ProgressionView::OnNoAdsButton() {
    if (IAPManager* shop = Shop()) shop->PromptNoAdsPopup("InGameButton");
}

void ProgressionView::OnStarterPackButton() {
    if (IAPManager* shop = Shop()) shop->PromptStarterPackPopup("InGameButton");
}

void ProgressionView::OnVIPButton() {
    if (IAPManager* shop = Shop()) shop->PromptVIPPopup("InGameButton");
}

void ProgressionView::OnGoldenPackButton() {
    if (IAPManager* shop = Shop()) shop->PromptGoldenPopup("InGameButton");
}

void ProgressionView::Fields(engine::FieldVisitor& _Visitor) {
    // The currency and bonus maps, the listeners and the routine handles are not visited below, as
    // they are filled at run time by Awake, the Register calls and the alerts.
    View::Fields(_Visitor);
    _Visitor.Field("m_Joystick", m_Joystick);
    _Visitor.Field("m_TutoShop", m_TutoShop);
    _Visitor.Field("m_TutoMinimap", m_TutoMinimap);
    _Visitor.Field("m_TutoZoom", m_TutoZoom);
    _Visitor.Field("m_LeftTutoSell", m_LeftTutoSell);
    _Visitor.Field("m_RightTutoSell", m_RightTutoSell);
    _Visitor.Field("m_BagCounterTr", m_BagCounterTr);
    _Visitor.Field("m_BagCounter", m_BagCounter);
    _Visitor.Field("m_OldBagGo", m_OldBagGo);
    _Visitor.Field("m_NewBagGo", m_NewBagGo);
    _Visitor.Field("m_BagFullAlertGo", m_BagFullAlertGo);
    _Visitor.Field("m_NormalCurrencyYOffset", m_NormalCurrencyYOffset);
    _Visitor.Field("m_BagCounterCurrencyYOffset", m_BagCounterCurrencyYOffset);
    _Visitor.Field("m_MoneyLine", m_MoneyLine);
    _Visitor.Field("m_RVTicketsLine", m_RVTicketsLine);
    _Visitor.Field("m_CurrencyLinePrefab", m_CurrencyLinePrefab);
    _Visitor.Field("m_CurrencyContainer", m_CurrencyContainer);
    _Visitor.Field("m_BonusLinePrefab", m_BonusLinePrefab);
    _Visitor.Field("m_BonusContainer", m_BonusContainer);
    _Visitor.Field("m_WorkerCountContainer", m_WorkerCountContainer);
    _Visitor.Field("m_WorkerCountTextTr", m_WorkerCountTextTr);
    _Visitor.Field("m_WorkerCountText", m_WorkerCountText);
    _Visitor.Field("m_MiniMapButton", m_MiniMapButton);
    _Visitor.Field("m_ZoomButton", m_ZoomButton);
    _Visitor.Field("m_ZoomButtonImage", m_ZoomButtonImage);
    _Visitor.Field("m_ZoomPlusIcon", m_ZoomPlusIcon);
    _Visitor.Field("m_ZoomMinusIcon", m_ZoomMinusIcon);
    _Visitor.Field("m_SettingButton", m_SettingButton);
    _Visitor.Field("m_BagLeftButton", m_BagLeftButton);
    _Visitor.Field("m_BagRightButton", m_BagRightButton);
    _Visitor.Field("m_FreeItemAvailable", m_FreeItemAvailable);
    _Visitor.Field("m_ShopButton", m_ShopButton);
    _Visitor.Field("m_RVTicketShopButton", m_RVTicketShopButton);
    _Visitor.Field("m_NoAdsPackImg", m_NoAdsPackImg);
    _Visitor.Field("m_NoAdsButton", m_NoAdsButton);
    _Visitor.Field("m_StarterPackContainer", m_StarterPackContainer);
    _Visitor.Field("m_StarterPackButton", m_StarterPackButton);
    _Visitor.Field("m_StarterPackImg", m_StarterPackImg);
    _Visitor.Field("m_VIPPackContainer", m_VIPPackContainer);
    _Visitor.Field("m_GoldenPackContainer", m_GoldenPackContainer);
    _Visitor.Field("m_GoldenPackTimer", m_GoldenPackTimer);
    _Visitor.Field("m_BaseColor", m_BaseColor);
    _Visitor.Field("m_AlertColor", m_AlertColor);
    _Visitor.Field("m_AlertDuration", m_AlertDuration);
    _Visitor.Field("m_AlertScaleFactor", m_AlertScaleFactor);
    _Visitor.Field("m_AlertCurve", m_AlertCurve);
    _Visitor.Field("m_AdAlertContainer", m_AdAlertContainer);
    _Visitor.Field("m_AdAlertTimeText", m_AdAlertTimeText);
}
