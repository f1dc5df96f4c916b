/*
 * Draws one upgrade row and turns its tap into a level. Init binds the upgrade and creates the
 * price line, and Refresh then picks one of four states: end of the progression, affordable,
 * ticket held, or rewarded video. Refresh stores its verdict on money in m_CanBuy, and
 * OnButtonClicked starts from that stored value, so what the tap does follows what the row last
 * showed. The levels themselves are given by DeskManager, never by the row.
 */
#include "ui/Desk/UpgradeButton.h"

#include <functional>

#include "engine/Instantiate.h"
#include "engine/TypeRegistration.h"
#include "framework/Localisation/LocaManager.h"
#include "gameplay/missions/TrackerManager.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/UpgradeData.h"
#include "gameplay/world/DeskManager.h"
#include "monetisation/Ads/AdManager.h"
#include "monetisation/Shop/IAPManager.h"
#include "ui/CurrencyLine.h"
#include "ui/CurrencyStr.h"
#include "ui/Pulse.h"

OUTPOST_REGISTER_COMPONENT(UpgradeButton)

void UpgradeButton::Awake() {
    // The handle is kept for OnDestroy, which removes the listener before its captured pointer to
    // this row goes stale.
    if (engine::UI::Button* button = m_Button.Get())
        m_Click = button->OnClick().AddListener([this] { OnButtonClicked(); });
}

void UpgradeButton::OnDestroy() {
    if (engine::UI::Button* button = m_Button.Get()) button->OnClick().RemoveListener(m_Click);
}

// A row that goes out of sight reports its video suggestion again when it next offers one.
void UpgradeButton::OnDisable() { m_wasLastStateRv = false; }

void UpgradeButton::SetActive(const engine::Ref<engine::GameObject>& _Object, bool _Active) {
    if (engine::GameObject* object = _Object.Get()) object->SetActive(_Active);
}

std::string UpgradeButton::RVName() const {
    const UpgradeData* data = m_Data.Get();
    // Without data the name is the bare prefix.
    return std::string(c_RVPrefix) + (data ? data->m_SaveKey : std::string());
}

void UpgradeButton::Init(UpgradeData* _Data) {
    m_Data = _Data;
    // The price line is created once and reused, so binding the row to another upgrade does not
    // stack a second line in the container.
    if (!m_Line) {
        if (engine::Transform* container = m_NeedsContainerTr.Get())
            m_Line = engine::Instantiate(m_NeedLinePrefab, container);
    }
    if (engine::UI::Image* icon = m_Icon.Get()) icon->SetSprite(_Data ? _Data->m_Icon.Get() : nullptr);
    if (engine::UI::Text* label = m_LabelText.Get()) {
        LocaManager* loca = LocaManager::Instance();
        const std::string key = _Data ? _Data->m_LabelLocaKey : std::string();
        // Without a localisation manager the raw key is shown, so the label is still filled.
        label->SetText(loca ? loca->GetText(key) : key);
    }
    SetActive(m_RVLoadingGo, false);
    RefreshNeeds();
}

void UpgradeButton::RefreshNeeds() {
    UpgradeData* data = m_Data.Get();
    CurrencyLine* line = m_Line.Get();
    // At the last level there is no next price to ask for; the line keeps its old content, and
    // Refresh hides its container.
    if (!data || !line || data->IsMax()) return;
    CurrencyData* currency = nullptr;
    int32_t amount = 0;
    data->GetNextNeeds(currency, amount);
    line->SetIcon(currency ? currency->m_Icon.Get() : nullptr);
    line->SetCount(CurrencyStr::Format(amount));
}

void UpgradeButton::ShowPrice(bool _Shown) {
    if (CurrencyLine* line = m_Line.Get()) line->GetGameObject()->SetActive(_Shown);
}

void UpgradeButton::EnableArrow(bool _Enable) {
    if (Pulse* arrow = m_UpgradeArrow.Get()) arrow->GetGameObject()->SetActive(_Enable);
}

void UpgradeButton::Refresh(bool _EnableArrow, bool _IsRVAvailable) {
    UpgradeData* data = m_Data.Get();
    engine::UI::Button* button = m_Button.Get();
    engine::UI::Image* image = m_ButtonImage.Get();
    engine::UI::Text* current = m_CurrentValueText.Get();
    // Cleared up front, so that of the branches below just the one waiting for a video has to turn
    // it on.
    SetActive(m_RVLoadingGo, false);
    if (current) current->GetGameObject()->SetActive(true);
    bool videoState = false;
    // A row without data is treated like a finished one: blank value and a button that cannot be
    // pressed.
    const bool atMax = !data || data->IsMax();
    if (atMax) {
        if (current) {
            current->SetAlignment(engine::UI::TextAlignment::Center);
            current->SetText(data ? data->GetCurrentValueFormated() : std::string());
        }
        SetActive(m_ValueArrowGo, false);
        if (engine::UI::Text* next = m_NewValueText.Get()) next->GetGameObject()->SetActive(false);
        SetActive(m_RVContainer, false);
        if (engine::Transform* needs = m_NeedsContainerTr.Get()) needs->GetGameObject()->SetActive(false);
        if (button) button->SetInteractable(false);
        // Reset as well as the button, so no earlier verdict survives into the next tap.
        m_CanBuy = false;
    } else {
        if (current) {
            // Set at each refresh because the finished state centres the same text; here the
            // current value is right-aligned and the next one left-aligned.
            current->SetAlignment(engine::UI::TextAlignment::Right);
            current->SetText(data->GetCurrentValueFormated());
        }
        SetActive(m_ValueArrowGo, true);
        if (engine::UI::Text* next = m_NewValueText.Get()) {
            next->GetGameObject()->SetActive(true);
            next->SetAlignment(engine::UI::TextAlignment::Left);
            next->SetText(data->GetNextValueFormated());
        }
        m_CanBuy = data->CanUpgrade();
        // The order is the priority: money first, then a held ticket, then a video. A player who
        // can pay is thus not offered the ticket, even while holding one.
        if (m_CanBuy) {
            SetActive(m_RVVideoContainer, false);
            SetActive(m_RVTicketContainer, false);
            if (image) image->SetSprite(m_BuyableSprite.Get());
            if (button) button->SetInteractable(true);
            ShowPrice(true);
        } else if (IAPManager::HasRVTicket()) {
            SetActive(m_RVVideoContainer, false);
            SetActive(m_RVTicketContainer, true);
            if (image) image->SetSprite(m_RVTicketSprite.Get());
            if (button) button->SetInteractable(true);
            // A ticket replaces the price, so the money line is hidden; the other two branches
            // have to show it again.
            ShowPrice(false);
        } else {
            SetActive(m_RVVideoContainer, true);
            SetActive(m_RVTicketContainer, false);
            // While no video is ready the button is blocked and the loading object shown. The
            // price stays visible in both cases, as what is still short.
            if (button) button->SetInteractable(_IsRVAvailable);
            ShowPrice(true);
            SetActive(m_RVLoadingGo, !_IsRVAvailable);
            if (_IsRVAvailable) {
                videoState = true;
                if (image) image->SetSprite(m_RVSprite.Get());
                // The suggestion is reported on entering the video state, not at each redraw:
                // three refreshes in a row with a video ready report it once.
                if (!m_wasLastStateRv) {
                    if (TrackerManager* tracker = TrackerManager::Instance()) tracker->SuggestRV(RVName());
                    m_wasLastStateRv = true;
                }
            } else if (image) {
                image->SetSprite(m_NoRVSprite.Get());
            }
        }
        SetActive(m_RVContainer, true);
        if (engine::Transform* needs = m_NeedsContainerTr.Get()) needs->GetGameObject()->SetActive(true);
    }
    // Leaving the video state for any reason re-arms the report, for example when the video
    // becomes unavailable and later returns.
    if (!videoState) m_wasLastStateRv = false;
    EnableArrow(_EnableArrow);
    RefreshNeeds();
}

void UpgradeButton::OnButtonClicked() {
    UpgradeData* data = m_Data.Get();
    DeskManager* desk = DeskManager::Instance();
    if (!data || !desk || data->IsMax()) return;
    // When the row showed a price but the money has since gone, the tap does nothing; it does not
    // slide on to a ticket or a video the player was not shown.
    if (m_CanBuy) {
        // The bag may have changed since the row was drawn: only an affordable level is paid.
        if (data->CanUpgrade()) desk->Upgrade(data, false);
        RefreshNeeds();
    } else if (IAPManager::HasRVTicket()) {
        // The bonus level is given before the ticket is used up. Tickets are looked up at the tap,
        // so one gained since the last refresh is spent in place of a video.
        desk->UpgradeBonus(data, 1, false);
        RefreshNeeds();
        IAPManager::UseRVTicket(RVName());
    } else if (AdManager* ads = AdManager::Instance()) {
        // Re-arms the report, so a row that still offers a video at its next refresh counts as a
        // new suggestion.
        m_wasLastStateRv = false;
        // The reward belongs to the desk, not to this row: the rows may be rebuilt while the
        // video plays, and a watched video still gives its level.
        engine::Ref<UpgradeData> upgrade(data);
        // Held as a reference and not as a bare pointer, since the row can be gone by the time the
        // callback runs.
        engine::Ref<UpgradeButton> row(this);
        ads->ShowRV(RVName(),
                    RVCallback(desk, std::function<void()>([upgrade, row] {
                                   // Everything is looked up again when the reward arrives. A
                                   // missing manager or upgrade ends it, while a missing row
                                   // merely skips the redraw of the price.
                                   DeskManager* manager = DeskManager::Instance();
                                   UpgradeData* rewarded = upgrade.Get();
                                   if (!manager || !rewarded) return;
                                   manager->UpgradeBonus(rewarded, 1, false);
                                   if (UpgradeButton* button = row.Get()) button->RefreshNeeds();
                               })),
                    nullptr);
    }
}

void UpgradeButton::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_Icon", m_Icon);
    _Visitor.Field("m_LabelText", m_LabelText);
    _Visitor.Field("m_CurrentValueText", m_CurrentValueText);
    _Visitor.Field("m_ValueArrowGo", m_ValueArrowGo);
    _Visitor.Field("m_NewValueText", m_NewValueText);
    _Visitor.Field("m_NeedsContainerTr", m_NeedsContainerTr);
    _Visitor.Field("m_NeedLinePrefab", m_NeedLinePrefab);
    _Visitor.Field("m_Button", m_Button);
    _Visitor.Field("m_ButtonImage", m_ButtonImage);
    _Visitor.Field("m_RVContainer", m_RVContainer);
    _Visitor.Field("m_UpgradeArrow", m_UpgradeArrow);
    _Visitor.Field("m_RVLoadingGo", m_RVLoadingGo);
    _Visitor.Field("m_BuyableSprite", m_BuyableSprite);
    _Visitor.Field("m_RVSprite", m_RVSprite);
    _Visitor.Field("m_NoRVSprite", m_NoRVSprite);
    _Visitor.Field("m_RVVideoContainer", m_RVVideoContainer);
    _Visitor.Field("m_RVTicketContainer", m_RVTicketContainer);
    _Visitor.Field("m_RVTicketSprite", m_RVTicketSprite);
}
