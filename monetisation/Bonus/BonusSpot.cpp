/*
 * Keeps one bonus pickup standing on a spot and brings it back after a countdown. CreateBonus
 * fills m_Bonus, and while that reference holds a pickup CanCreate refuses another. When a pickup
 * is taken or bought, the listeners of the derived spots clear m_Bonus and call Wait; Update then
 * counts down and creates the next one. The first pickup comes from Start, or from Revive for a
 * spot that needs revival.
 */
#include "monetisation/Bonus/BonusSpot.h"

#include "engine/Instantiate.h"
#include "engine/Quaternion.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/TypeRegistration.h"
#include "framework/Tunables/DVR.h"
#include "monetisation/Bonus/Bonus.h"
#include "monetisation/Bonus/BonusData.h"
#include "monetisation/Bonus/BonusManager.h"
#include "monetisation/Bonus/IAPBonus.h"
#include "monetisation/Shop/IAPData.h"
#include "monetisation/Shop/IAPManager.h"

OUTPOST_REGISTER_COMPONENT(BonusSpot)
OUTPOST_REGISTER_COMPONENT(RVBonusSpot)
OUTPOST_REGISTER_COMPONENT(BonusSpot_Hoverboard)
OUTPOST_REGISTER_COMPONENT(IAPBonusSpot)

bool BonusSpot::CanCreate() const {
    const BonusData* data = m_Data.Get();
    if (!data || !data->CanAppear() || m_Bonus) return false;
    return !m_NeedToBeRevived || m_IsRevived;
}

void BonusSpot::CreateBonus() {
    BonusData* data = m_Data.Get();
    if (!data || !data->m_Template) return;
    // The switches are read at each creation, not once at start. When one is off, m_Bonus stays
    // empty.
    if (m_HasVariax) {
        if (data->m_BonusKey == "Hoverboard" && !DVR::RV_HOVERBOARD_ACTIVATION()) return;
        if (data->m_BonusKey == "NewChests" && !DVR::RV_PLACEMENT_OPTIMISATION_CHESTGOLD_CHESTDIAMOND()) return;
    }
    // The pickup becomes a child of the spot, so the zero local position and identity rotation
    // below put it exactly on the spot, whatever pose its template has.
    m_Bonus = engine::Instantiate(data->m_Template, GetTransform(), false);
    if (Bonus* bonus = m_Bonus.Get()) {
        bonus->GetTransform()->SetLocalPosition(engine::Vector3::Zero());
        bonus->GetTransform()->SetLocalRotation(engine::Quaternion::Identity());
        // Tells the pickup to leave its removal after a purchase to the spot's own pack listener.
        if (auto* iap = dynamic_cast<IAPBonus*>(bonus)) iap->m_OnSpot = true;
    }
}

// A second call restarts the countdown with the new delay; the two delays do not add up.
void BonusSpot::Wait(float _Delay) {
    m_IsWaiting = true;
    m_RemainingTime = _Delay;
}

// The base runs first, because CanCreate reads m_IsRevived. Spots that need no revival are left to
// Start and Update.
void BonusSpot::Revive(bool _Immediate) {
    Revivable::Revive(_Immediate);
    if (m_NeedToBeRevived && CanCreate()) CreateBonus();
}

void BonusSpot::Update() {
    if (!m_IsWaiting) return;
    m_RemainingTime -= engine::Time::DeltaTime();
    // With 0.5 s left, a frame of 0.6 s gives -0.1 and the spot tries to create. If CanCreate
    // refuses, m_IsWaiting stays set and the test is repeated every frame until it passes.
    if (m_RemainingTime > 0.0f || !CanCreate()) return;
    m_IsWaiting = false;
    CreateBonus();
}

void BonusSpot::Fields(engine::FieldVisitor& _Visitor) {
    Revivable::Fields(_Visitor);
    _Visitor.Field("m_HasVariax", m_HasVariax);
    _Visitor.Field("m_VariaxKey", m_VariaxKey);
    _Visitor.Field("m_NeedToBeRevived", m_NeedToBeRevived);
    _Visitor.Field("m_Data", m_Data);
}

// --- Rewarded-video spots -------------------------------------------------------------------

void RVBonusSpot::Awake() {
    BonusSpot::Awake();
    if (BonusManager* manager = BonusManager::Instance())
        m_BonusListener = manager->onBonusActivated.Subscribe(
            [this](Bonus* _B, BonusData* _D, engine::Vector3 _P, bool _E) { OnBonusActivated(_B, _D, _P, _E); });
}

void RVBonusSpot::Start() {
    if (CanCreate()) CreateBonus();
}

void RVBonusSpot::OnDestroy() { m_BonusListener.Unsubscribe(); }

void RVBonusSpot::OnBonusActivated(Bonus* _Bonus, BonusData* _Data, engine::Vector3, bool _Enabled) {
    // The null test also keeps an empty m_Bonus from matching a null _Bonus below.
    if (!_Enabled || !_Bonus) return;
    const auto delay = static_cast<float>(DVR::RV_SPOT_DELAY());
    if (_Bonus == m_Bonus.Get()) {
        m_Bonus = nullptr;
        Wait(delay);
    } else if (_Data && _Data == m_Data.Get() && _Data->m_DestroySameBonus) {
        // Reached for another pickup of the same data, even when this spot stands empty: its
        // countdown then starts over.
        Wait(delay);
        if (Bonus* own = m_Bonus.Get()) own->Remove();
        m_Bonus = nullptr;
    }
}

void BonusSpot_Hoverboard::Start() {
    RVBonusSpot::Start();
    if (IAPManager* shop = IAPManager::Instance())
        m_SubListener = shop->onSubBought.Subscribe([this] {
            // Cancels a running countdown, which would otherwise go on to try a new pickup.
            m_IsWaiting = false;
            if (Bonus* own = m_Bonus.Get()) own->Remove();
            m_Bonus = nullptr;
        });
}

void BonusSpot_Hoverboard::OnDestroy() {
    m_SubListener.Unsubscribe();
    RVBonusSpot::OnDestroy();
}

// --- Purchase spots -------------------------------------------------------------------------

void IAPBonusSpot::Start() {
    IAPManager* shop = IAPManager::Instance();
    if (!shop) return;
    if (shop->IsInitialized()) {
        if (CanCreate()) CreateBonus();
    } else {
        // Once, when the shop comes up.
        m_ShopInitListener = shop->onShopInitialized.Subscribe([this] {
            m_ShopInitListener.Unsubscribe();
            if (CanCreate()) CreateBonus();
        });
    }
    m_PackListener = shop->onPackBought.Subscribe([this](IAPData* _Pack) {
        const auto* data = dynamic_cast<const IAPBonusData*>(m_Data.Get());
        // The event comes for every pack, so the spot reacts only to the one its data sells.
        if (!data || !_Pack || data->m_IAPData.Get() != _Pack) return;
        Wait(static_cast<float>(DVR::RV_SPOT_DELAY()));
        if (Bonus* own = m_Bonus.Get()) own->Remove();
        m_Bonus = nullptr;
    });
}

void IAPBonusSpot::OnDestroy() {
    // The shop listener may be empty here, if the shop was already up at Start or has come up
    // since.
    m_PackListener.Unsubscribe();
    m_ShopInitListener.Unsubscribe();
}
