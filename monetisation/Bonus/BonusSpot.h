#pragma once

#include <string>

#include "engine/Event.h"
#include "engine/Vector3.h"
#include "gameplay/world/Revivable.h"

class Bonus;
class BonusData;

// A designer-placed place where a bonus pickup stands, re-created after a delay once taken.
// A spot that needs revival creates its pickup only inside a live area. Behind a remote
// switch (m_HasVariax), the hoverboard and the new chests may be turned off.
class BonusSpot : public Revivable {
public:
    bool m_HasVariax = false;
    std::string m_VariaxKey;
    bool m_NeedToBeRevived = true;
    engine::Ref<BonusData> m_Data;

    // Run time.
    engine::Ref<Bonus> m_Bonus;
    bool m_IsWaiting = false;
    float m_RemainingTime = 0.0f;

    Bonus* GetBonus() const { return m_Bonus.Get(); }
    void Revive(bool _Immediate) override;
    void Update() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

protected:
    bool CanCreate() const;
    void CreateBonus();
    void Wait(float _Delay);
};

// A spot of a rewarded-video pickup: its own pickup taken makes it wait "RV_SPOT_DELAY"; a
// pickup of the same data that destroys its likes takes its pickup away and makes it wait.
class RVBonusSpot : public BonusSpot {
public:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

protected:
    engine::Subscription m_BonusListener;

private:
    void OnBonusActivated(Bonus* _Bonus, BonusData* _Data, engine::Vector3 _Position, bool _Enabled);
};

// The hoverboard spot: no hoverboard for a subscriber; buying the VIP takes its pickup away.
class BonusSpot_Hoverboard : public RVBonusSpot {
public:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Subscription m_SubListener;
};

// A spot of a purchase pickup: once the shop is ready it creates its pickup; a bought pack
// makes it wait "RV_SPOT_DELAY" and removes the pickup.
class IAPBonusSpot : public BonusSpot {
public:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Subscription m_PackListener;
    engine::Subscription m_ShopInitListener;
};
