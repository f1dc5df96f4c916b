#include "monetisation/Bonus/IAPBonus.h"

#include "engine/Debug.h"
#include "engine/TypeRegistration.h"
#include "framework/Localisation/LocaManager.h"
#include "monetisation/Bonus/BonusData.h"
#include "monetisation/Shop/IAPData.h"
#include "monetisation/Shop/IAPManager.h"
#include "ui/World/IAPButtonUI.h"

OUTPOST_REGISTER_COMPONENT(IAPBonus)

IAPBonusData* IAPBonus::GetIAPData() const { return dynamic_cast<IAPBonusData*>(m_Data.Get()); }

void IAPBonus::Awake() {
    Bonus::Awake();
    if (IAPManager* shop = IAPManager::Instance())
        m_PackListener = shop->onPackBought.Subscribe([this](IAPData* _Pack) {
            if (_Pack) OnPackBought(_Pack->m_BundleID);
        });
}

void IAPBonus::OnDestroy() {
    m_PackListener.Unsubscribe();
    Bonus::OnDestroy();
}

void IAPBonus::Start() {
    Bonus::Start();
    const IAPBonusData* data = GetIAPData();
    auto* button = dynamic_cast<IAPButtonUI*>(m_Button.Get());
    if (!data || !button) return;
    LocaManager* loca = LocaManager::Instance();
    auto text = [loca](const std::string& _Key) { return _Key.empty() ? _Key : loca ? loca->GetText(_Key) : _Key; };
    button->InitButton(data->m_Icon.Get(), text(data->m_BonusTitleLocaKey), text(data->m_BonusDescLocaKey),
                       data->m_TitleFontSize, std::string());
    // The shop does not report its initialised state yet: the loading look stays.
    m_IsIAPAvailable = false;
    button->SetIAPLayout(m_IsIAPAvailable);
}

void IAPBonus::OnButton() {
    if (!m_IsIAPAvailable || m_IsDestroying) return;
    if (const IAPBonusData* data = GetIAPData())
        engine::Debug::LogWarning("[IAPBonus] The shop cannot sell " + data->m_PackName + " yet");
}

void IAPBonus::OnPackBought(const std::string& _PackName) {
    const IAPBonusData* data = GetIAPData();
    if (!data || m_IsDestroying) return;
    if ((_PackName == data->m_PackName && !m_OnSpot) || !data->CanAppear()) Remove();
}

void IAPBonus::Fields(engine::FieldVisitor& _Visitor) { Bonus::Fields(_Visitor); }
