/*
 * Runs the desk screen: it switches between the sell and upgrade panels, creates and stacks their
 * rows, and passes clicks and slider moves on to the bag and the player. Rows come in through
 * RegisterShopLine and RegisterUpgrade and go out through the matching clear methods. A sell row's
 * position in m_ShopLines is its index, which the later refresh, slider and sell calls use to find
 * it. Which panel is selected is not stored apart: it is read from the panel objects' active
 * flags.
 */
#include "ui/Views/DeskView.h"

#include <string>

#include "engine/Instantiate.h"
#include "engine/MethodRegistry.h"
#include "engine/Object.h"
#include "engine/TypeRegistration.h"
#include "engine/UI/RectTransform.h"
#include "gameplay/missions/TrackerManager.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/UpgradeData.h"
#include "gameplay/world/BagManager.h"
#include "monetisation/Ads/AdManager.h"
#include "ui/Desk/ShopLine.h"
#include "ui/Desk/UpgradeButton.h"
#include "ui/Pulse.h"

OUTPOST_REGISTER_COMPONENT(DeskView)
[[maybe_unused]] static const bool s_DeskViewMethods = [] {
    engine::MethodRegistry::Register("OnShopButton", &DeskView::OnShopButton);
    engine::MethodRegistry::Register("OnUpgradeButton", &DeskView::OnUpgradeButton);
    engine::MethodRegistry::Register("OnCloseButton", &DeskView::OnCloseButton);
    engine::MethodRegistry::Register("OnSellEverythingButton", &DeskView::OnSellEverythingButton);
    engine::MethodRegistry::Register("OnRVSellEverythingButton", &DeskView::OnRVSellEverythingButton);
    return true;
}();

namespace {
// Lets a designer reference stay unset: an empty one is ignored.
void ShowObject(const engine::Ref<engine::GameObject>& _Object, bool _Active) {
    if (engine::GameObject* object = _Object.Get()) object->SetActive(_Active);
}
// Places each shown row one spacing below the one before it.
template <class T>
void Stack(const std::vector<engine::Ref<T>>& _Rows, float _Spacing) {
    float y = 0.0f;
    for (const engine::Ref<T>& ref : _Rows) {
        T* row = ref.Get();
        // Hidden rows take no space. With a spacing of 180 and rows shown, hidden, shown, the
        // first lands at y 0 and the third at -180.
        if (!row || !row->GetGameObject()->ActiveSelf()) continue;
        if (auto* rect = row->GetGameObject()->template GetComponent<engine::UI::RectTransform>())
            rect->SetAnchoredPosition({rect->AnchoredPosition().x, y});
        // Outside the RectTransform check, so a shown row without one still uses up its slot.
        y -= _Spacing;
    }
}
bool IsActive(const engine::Ref<engine::GameObject>& _Object) {
    // This is the object's own flag, so a panel can count as selected while the screen itself is
    // down; RefreshUpgrades therefore checks IsVisible() as well.
    const engine::GameObject* object = _Object.Get();
    return object && object->ActiveSelf();
}
}  // namespace

void DeskView::Awake() {
    View<DeskView>::Awake();
    // These two calls only fill the cached references early. If either object does not exist yet,
    // its getter looks again on the next call.
    GetPlayer();
    GetBagManager();
    // The callback captures this, so the subscription must not outlive the screen; OnDestroy ends
    // it.
    m_MenuHide = View<DeskView>::OnHide.Subscribe([this] { OnMenuHide(); });
    EnableSellArrow(false);
}

void DeskView::OnDestroy() {
    m_MenuHide.Unsubscribe();
    View<DeskView>::OnDestroy();
}

Player* DeskView::GetPlayer() {
    if (!m_Player) m_Player = SingletonMB<Player>::Instance();
    return m_Player.Get();
}

BagManager* DeskView::GetBagManager() {
    if (!m_BagManager) m_BagManager = BagManager::Instance();
    return m_BagManager.Get();
}

bool DeskView::IsRVAvailable() {
    const AdManager* ads = AdManager::Instance();
    // With no ad manager, a video counts as unavailable.
    return ads && ads->m_IsRVAvailable;
}

void DeskView::Show(bool _OpenedFromUI) {
    // The base Show has to come first: SelectUpgradePanel ends in RefreshUpgrades, which does
    // nothing unless IsVisible() is true.
    View<DeskView>::Show();
    // Kept for OnCloseButton, which tells the player how the desk was opened.
    m_OpenedFromUI = _OpenedFromUI;
    if (engine::UI::Button* tab = m_ShopButton.Get()) tab->GetGameObject()->SetActive(!_OpenedFromUI);
    if (engine::UI::Button* tab = m_UpgradeButton.Get()) tab->GetGameObject()->SetActive(!_OpenedFromUI);
    ShowObject(m_AstronautIcon, !_OpenedFromUI);
    ShowObject(m_AstronautArmIcon, !_OpenedFromUI);
    if (_OpenedFromUI)
        SelectShopPanel();
    else
        SelectUpgradePanel();
}

void DeskView::SelectShopPanel() {
    if (engine::UI::Image* tab = m_ShopButtonImage.Get()) tab->SetColor(m_SelectedPanelColor);
    if (engine::UI::Image* tab = m_UpgradeButtonImage.Get()) tab->SetColor(m_UnselectedPanelColor);
    ShowObject(m_ShopPanel, true);
    ShowObject(m_UpgradePanel, false);
    BagManager* bag = GetBagManager();
    // The offer is reported when the panel is selected, and only if the bag allows the video sale
    // and a video is ready. RefreshShopState can change the button later without another report.
    if (bag && bag->CanUseRvSell() && IsRVAvailable()) {
        if (TrackerManager* tracker = TrackerManager::Instance()) tracker->SuggestRV(c_SellEverythingRV);
    }
}

void DeskView::SelectUpgradePanel() {
    if (engine::UI::Image* tab = m_ShopButtonImage.Get()) tab->SetColor(m_UnselectedPanelColor);
    if (engine::UI::Image* tab = m_UpgradeButtonImage.Get()) tab->SetColor(m_SelectedPanelColor);
    ShowObject(m_ShopPanel, false);
    // The panel must be active before the refresh below, which returns early when the upgrade
    // panel is not selected.
    ShowObject(m_UpgradePanel, true);
    RefreshUpgrades(IsRVAvailable());
}

bool DeskView::IsShopPanelSelected() const { return IsActive(m_ShopPanel); }
bool DeskView::IsUpgradePanelSelected() const { return IsActive(m_UpgradePanel); }

void DeskView::OnMenuHide() {
    AdManager* ads = AdManager::Instance();
    if (ads && ads->IS_Triggers().menuClosed) ads->InterTriggerReached(AdManager::c_MenuClosedTrigger);
}

void DeskView::EnableSellArrow(bool _Enable) {
    if (Pulse* arrow = m_SellArrow.Get()) arrow->GetGameObject()->SetActive(_Enable);
}

void DeskView::SetPanelButtonsInteractable(bool _Interactable) {
    // Affects the two tabs only; the close and sell buttons keep their state.
    if (engine::UI::Button* tab = m_ShopButton.Get()) tab->SetInteractable(_Interactable);
    if (engine::UI::Button* tab = m_UpgradeButton.Get()) tab->SetInteractable(_Interactable);
}

// --- Sell panel -------------------------------------------------------------------------

void DeskView::RegisterShopLine(engine::Sprite* _FromIcon, int32_t _Amount, engine::Sprite* _ToIcon,
                                int32_t _MoneyAmount) {
    // Without a container, the rows are placed under the screen's own transform.
    engine::Transform* container = m_ShopContainerTr.Get();
    ShopLine* line = engine::Instantiate(m_ShopLinePrefab, container ? container : GetTransform());
    if (!line) {
        engine::Debug::LogError("[DeskView] No sell row template");
        return;
    }
    // Taken before the row is added, so it equals the position the row is about to get: the first
    // row is 0. Hidden rows stay in the list, which keeps the other indexes stable.
    const int32_t index = static_cast<int32_t>(m_ShopLines.size());
    line->GetGameObject()->SetName("ShopLine" + std::to_string(index));
    line->Init(index, _FromIcon, _ToIcon);
    line->Refresh(_Amount, _MoneyAmount);
    m_ShopLines.emplace_back(line);
    // Runs after the row has joined the list, otherwise the new row would get no place.
    LayoutShopLines();
}

void DeskView::LayoutShopLines() { Stack(m_ShopLines, m_ShopLineSpacing); }
void DeskView::LayoutUpgrades() { Stack(m_UpgradeButtons, m_UpgradeLineSpacing); }

void DeskView::ClearShopLines() {
    for (const engine::Ref<ShopLine>& line : m_ShopLines)
        if (ShopLine* l = line.Get()) engine::Object::Destroy(l->GetGameObject());
    // Emptying the list makes the next registered row start at index 0 again, and until then any
    // index passed to the refresh, slider or sell calls is out of range and ignored.
    m_ShopLines.clear();
}

void DeskView::RefreshShopState(bool _IsEmpty, bool _HasRVTicket, bool _IsRVAvailable) {
    ShowObject(m_NoResourceGo, _IsEmpty);
    if (engine::UI::Button* button = m_ShopSellEverythingButton.Get()) button->SetInteractable(!_IsEmpty);
    // A ticket changes only the icon and the sprite here. Whether the button reacts, and whether
    // the text or the loading mark shows, follows _IsRVAvailable; an empty bag also blocks the
    // button.
    ShowObject(m_ShopSellEverythingRVTicketIcon, _HasRVTicket);
    ShowObject(m_ShopSellEverythingRVIcon, !_HasRVTicket);
    if (engine::UI::Image* image = m_ShopSellEverythingRVButtonImage.Get())
        image->SetSprite(_HasRVTicket ? m_ShopSellEverythingRVTicketSprite.Get() : m_ShopSellEverythingRVSprite.Get());
    if (engine::UI::Button* button = m_ShopSellEverythingRVButton.Get()) {
        BagManager* bag = GetBagManager();
        // The bag decides whether the button is shown at all; with no bag it is hidden.
        button->GetGameObject()->SetActive(bag && bag->CanUseRvSell());
        button->SetInteractable(!_IsEmpty && _IsRVAvailable);
    }
    ShowObject(m_ShopSellEverythingRVText, _IsRVAvailable);
    ShowObject(m_ShopSellEverythingRVLoading, !_IsRVAvailable);
}

void DeskView::RefreshShopLine(int32_t _Index, bool _Enabled, int32_t _Amount, int32_t _MoneyAmount) {
    // With three rows, indexes 0 to 2 pass and anything else is ignored.
    if (_Index < 0 || static_cast<size_t>(_Index) >= m_ShopLines.size()) return;
    ShopLine* line = m_ShopLines[static_cast<size_t>(_Index)].Get();
    if (!line) return;
    // Compared before SetActive overwrites the old state. Only a change of visibility moves other
    // rows, so a plain change of amounts skips the layout.
    const bool moved = line->GetGameObject()->ActiveSelf() != _Enabled;
    line->GetGameObject()->SetActive(_Enabled);
    // A hidden row keeps its old figures until it is enabled again.
    if (_Enabled) line->Refresh(_Amount, _MoneyAmount);
    if (moved) LayoutShopLines();
}

void DeskView::SetSliderValue(int32_t _Index, float _Value) {
    if (_Index < 0 || static_cast<size_t>(_Index) >= m_ShopLines.size()) return;
    if (ShopLine* line = m_ShopLines[static_cast<size_t>(_Index)].Get()) line->SetSliderValue(_Value);
}

void DeskView::OnSellButtonClicked(int32_t _Index) {
    if (_Index < 0 || static_cast<size_t>(_Index) >= m_ShopLines.size()) return;
    ShopLine* line = m_ShopLines[static_cast<size_t>(_Index)].Get();
    BagManager* bag = GetBagManager();
    // The bag receives the index together with the button's position; the row itself is not
    // changed here.
    if (line && bag) bag->OnSellButton(_Index, line->GetSellButtonPos());
}

void DeskView::OnShopSliderChanged(int32_t _Index, float _Value) {
    if (BagManager* bag = GetBagManager()) bag->OnSliderChanged(_Index, _Value);
}

void DeskView::OnSellEverythingButton() {
    BagManager* bag = GetBagManager();
    if (!bag) return;
    engine::Transform* tr = m_ShopSellEverythingButtonTr.Get();
    // Falls back to the screen's own position when no button transform is assigned.
    bag->OnSellEverythingButton(tr ? tr->Position() : GetTransform()->Position());
}

void DeskView::OnRVSellEverythingButton() {
    BagManager* bag = GetBagManager();
    if (!bag) return;
    engine::Transform* tr = m_ShopSellEverythingRVButtonTr.Get();
    bag->OnRVSellEverythingButton(tr ? tr->Position() : GetTransform()->Position());
}

// --- Upgrade panel ----------------------------------------------------------------------

void DeskView::EnableUpgradeArrow(bool _Enable, UpgradeData* _Upgrade) {
    // Stored before the refresh, which may return early. If the upgrade panel is not up, the arrow
    // setting is applied the next time SelectUpgradePanel refreshes the rows.
    m_UpgradeArrowEnabled = _Enable;
    m_CurrentUpgradeData = _Upgrade;
    RefreshUpgrades(IsRVAvailable());
}

void DeskView::RefreshUpgrades(bool _IsRVAvailable) {
    if (!IsVisible() || !IsUpgradePanelSelected()) return;
    for (const engine::Ref<UpgradeButton>& ref : m_UpgradeButtons) {
        UpgradeButton* row = ref.Get();
        if (!row) continue;
        // The null check matters: without it, a row that has no data would match an empty
        // m_CurrentUpgradeData and show the arrow.
        const bool arrow = m_UpgradeArrowEnabled && m_CurrentUpgradeData && row->GetUpgradeData() == m_CurrentUpgradeData.Get();
        row->Refresh(arrow, _IsRVAvailable);
    }
}

UpgradeButton* DeskView::GetFirstUpgradeButton() const {
    // Null for an empty list, so callers must check the result.
    return m_UpgradeButtons.empty() ? nullptr : m_UpgradeButtons.front().Get();
}

void DeskView::RegisterUpgrade(UpgradeData* _Data) {
    engine::Transform* container = m_UpgradeContainerTr.Get();
    UpgradeButton* row = engine::Instantiate(m_UpgradeButtonPrefab, container ? container : GetTransform());
    if (!row) {
        engine::Debug::LogError("[DeskView] No upgrade row template");
        return;
    }
    // Null data skips only the naming; the row is still created, initialised with null and
    // stacked.
    if (_Data) row->GetGameObject()->SetName("Upgrade_" + _Data->m_SaveKey);
    row->Init(_Data);
    m_UpgradeButtons.emplace_back(row);
    LayoutUpgrades();
}

void DeskView::ClearUpgrades() {
    for (const engine::Ref<UpgradeButton>& row : m_UpgradeButtons)
        if (UpgradeButton* r = row.Get()) engine::Object::Destroy(r->GetGameObject());
    // The arrow flag and m_CurrentUpgradeData are kept, so the arrow comes back once a row for the
    // same upgrade is registered and refreshed.
    m_UpgradeButtons.clear();
}

// --- Buttons ----------------------------------------------------------------------------

void DeskView::OnShopButton() { SelectShopPanel(); }
void DeskView::OnUpgradeButton() { SelectUpgradePanel(); }

void DeskView::OnCloseButton() {
    // Closing goes through the player instead of hiding the screen here, and without a player the
    // button does nothing.
    if (Player* player = GetPlayer()) player->EnableDesk(false, m_OpenedFromUI);
}

void DeskView::Fields(engine::FieldVisitor& _Visitor) {
    // Visits the base class's fields as well, which this override would otherwise cut off. The row
    // lists, m_OpenedFromUI and the arrow state are run-time values and are not visited.
    View<DeskView>::Fields(_Visitor);
    _Visitor.Field("m_AstronautIcon", m_AstronautIcon);
    _Visitor.Field("m_AstronautArmIcon", m_AstronautArmIcon);
    _Visitor.Field("m_SelectedPanelColor", m_SelectedPanelColor);
    _Visitor.Field("m_UnselectedPanelColor", m_UnselectedPanelColor);
    _Visitor.Field("m_ShopPanel", m_ShopPanel);
    _Visitor.Field("m_ShopButton", m_ShopButton);
    _Visitor.Field("m_ShopButtonImage", m_ShopButtonImage);
    _Visitor.Field("m_ShopContainerTr", m_ShopContainerTr);
    _Visitor.Field("m_ShopLinePrefab", m_ShopLinePrefab);
    _Visitor.Field("m_ShopCloseButton", m_ShopCloseButton);
    _Visitor.Field("m_ShopSellEverythingButton", m_ShopSellEverythingButton);
    _Visitor.Field("m_ShopSellEverythingRVButton", m_ShopSellEverythingRVButton);
    _Visitor.Field("m_ShopSellEverythingRVButtonImage", m_ShopSellEverythingRVButtonImage);
    _Visitor.Field("m_ShopSellEverythingRVSprite", m_ShopSellEverythingRVSprite);
    _Visitor.Field("m_ShopSellEverythingRVTicketSprite", m_ShopSellEverythingRVTicketSprite);
    _Visitor.Field("m_ShopSellEverythingRVText", m_ShopSellEverythingRVText);
    _Visitor.Field("m_ShopSellEverythingRVLoading", m_ShopSellEverythingRVLoading);
    _Visitor.Field("m_ShopSellEverythingRVIcon", m_ShopSellEverythingRVIcon);
    _Visitor.Field("m_ShopSellEverythingRVTicketIcon", m_ShopSellEverythingRVTicketIcon);
    _Visitor.Field("m_ShopSellEverythingButtonTr", m_ShopSellEverythingButtonTr);
    _Visitor.Field("m_ShopSellEverythingRVButtonTr", m_ShopSellEverythingRVButtonTr);
    _Visitor.Field("m_SellArrow", m_SellArrow);
    _Visitor.Field("m_NoResourceGo", m_NoResourceGo);
    _Visitor.Field("m_UpgradePanel", m_UpgradePanel);
    _Visitor.Field("m_UpgradeButton", m_UpgradeButton);
    _Visitor.Field("m_UpgradeButtonImage", m_UpgradeButtonImage);
    _Visitor.Field("m_UpgradeContainerTr", m_UpgradeContainerTr);
    _Visitor.Field("m_UpgradeButtonPrefab", m_UpgradeButtonPrefab);
    _Visitor.Field("m_UpgradeCloseButton", m_UpgradeCloseButton);
    _Visitor.Field("m_ShopLineSpacing", m_ShopLineSpacing);
    _Visitor.Field("m_UpgradeLineSpacing", m_UpgradeLineSpacing);
}
