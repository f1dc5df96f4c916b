#pragma once

#include "monetisation/Bonus/Bonus.h"

class IAPBonusData;
class IAPButtonUI;
class IAPData;

// A pickup that sells its pack on the spot, through the shop. A bought pack removes it
// (unless a spot owns it, which then removes it), as does a bonus that can no longer appear.
// Until the shop is initialised its button shows the loading look.
class IAPBonus : public Bonus {
public:
    bool m_OnSpot = false;
    bool m_IsIAPAvailable = false;

    IAPBonusData* GetIAPData() const;
    void OnButton() override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    void OnPackBought(IAPData* _Pack);
    void RefreshLayout();
    engine::Subscription m_PackListener;
    engine::Subscription m_ShopInitListener;
};
