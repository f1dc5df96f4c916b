/*
 * Titles a chest's button with its currency's reward and redraws that title when the matching
 * permanent bonus is applied. Payment and removal come from RVBonus.
 */
#include "monetisation/Bonus/RVBonus_Chest.h"

#include <string>

#include "engine/TypeRegistration.h"
#include "monetisation/Bonus/BonusData.h"
#include "monetisation/Bonus/BonusManager.h"
#include "monetisation/Bonus/PermaBonusData.h"
#include "ui/World/RVButtonUI.h"

OUTPOST_REGISTER_COMPONENT(RVBonus_Chest)

std::string RVBonus_Chest::Title() const {
    // Data of another type or without a currency gives "+0"; a reward of 250 gives "+250".
    const auto* chest = dynamic_cast<const RVBonusData_Chest*>(m_Data.Get());
    const CurrencyData* currency = chest ? chest->m_CurrencyData.Get() : nullptr;
    return "+" + std::to_string(currency ? currency->GetChestReward() : 0);
}

void RVBonus_Chest::Start() {
    // The base draws the first title through the virtual Title, so the listener handles later
    // changes alone.
    RVBonus::Start();
    if (BonusManager* manager = m_BonusManager.Get())
        m_PermaListener = manager->onPermaBonusActivated.Subscribe(
            [this](const PermaBonusData* _Data) { OnPermaBonusActivated(_Data); });
}

void RVBonus_Chest::OnDestroy() {
    m_PermaListener.Unsubscribe();
    RVBonus::OnDestroy();
}

void RVBonus_Chest::OnPermaBonusActivated(const PermaBonusData* _Data) {
    if (!_Data || _Data->m_BonusKey != "PermaBonus_Chest") return;
    if (RVButtonUI* button = GetRVButton()) button->SetTitle(Title());
}
