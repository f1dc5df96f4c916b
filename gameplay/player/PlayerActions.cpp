// What the astronaut does with its contact lists: the need and collect loops, the resource
// wrappers over the stack, and the upgrade values. Its side of combat is in PlayerCombat.cpp.
#include <algorithm>
#include <string>

#include "engine/ContentLog.h"
#include "engine/Debug.h"
#include "engine/Instantiate.h"
#include "engine/Mathf.h"
#include "engine/Time.h"
#include "framework/Flow/FSMManager.h"
#include "framework/Haptics/HapticManager.h"
#include "framework/Tunables/DVR.h"
#include "gameplay/missions/TrackerManager.h"
#include "gameplay/player/Currency.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/MainCamera.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/PlayerStack.h"
#include "gameplay/player/PlayerUI.h"
#include "gameplay/player/UpgradeData.h"
#include "gameplay/world/BagManager.h"
#include "gameplay/world/Desk.h"
#include "gameplay/world/DeskManager.h"
#include "monetisation/Shop/IAPManager.h"
#include "ui/BonusFeedbacksView.h"
#include "ui/Views/DeskView.h"
#include "ui/World/TextEffect.h"

using engine::Vector3;

// --- Resource wrappers ---------------------------------------------------------------

bool Player::HasCurrency(const CurrencyData* _CurrencyData, int32_t _Amount) {
    // Without a stack the answer is false whatever the amount, so a price check fails even for an
    // _Amount of 0.
    return m_Stack && m_Stack->HasCurrency(_CurrencyData, _Amount);
}

int32_t Player::GetCurrencyCount(const CurrencyData* _CurrencyData) const {
    return m_Stack ? m_Stack->GetCurrencyCount(_CurrencyData) : 0;
}

void Player::SpendCurrency(const CurrencyData* _CurrencyData, int32_t _Amount) {
    // With no stack the spend is dropped silently. A caller that must know whether the price can
    // be paid has to ask HasCurrency first.
    if (PlayerStack* stack = m_Stack.Get()) stack->SpendCurrency(_CurrencyData, _Amount);
}

void Player::ClearCurrency(const CurrencyData* _CurrencyData) {
    if (PlayerStack* stack = m_Stack.Get()) stack->ClearCurrency(_CurrencyData);
}

float Player::GetBagPercent() const { return m_Stack ? m_Stack->GetBagPercent() : 0.0f; }

bool Player::IsMaxCapacity() const { return m_Stack && m_Stack->IsMaxCapacity(); }

void Player::CollectCurrency(Currency* _Currency, bool _Immediate) {
    if (PlayerStack* stack = m_Stack.Get()) stack->CollectCurrency(_Currency, _Immediate);
}

// Credits the stack first and then, on request, shows the gain as a flying icon with a text such
// as "+25". _WorldPos and _FromPos serve only that animation and have no effect on the amount.
// Without a stack nothing is credited and nothing is shown.
void Player::GiveCurrency(const CurrencyData* _CurrencyData, int32_t _Amount, bool _WithAnimation, bool _WorldPos,
                          Vector3 _FromPos) {
    PlayerStack* stack = m_Stack.Get();
    if (!stack) return;
    stack->GiveCurrency(_CurrencyData, _Amount);
    // The stack call above runs even when _CurrencyData is null; only the animation needs it, for
    // its icon.
    if (_WithAnimation && _CurrencyData) {
        if (BonusFeedbacksView* feedbacks = SingletonMB<BonusFeedbacksView>::Instance())
            feedbacks->PlayBonusAnim(_CurrencyData->m_Icon.Get(), "+" + std::to_string(_Amount), _WorldPos, _FromPos);
    }
}

void Player::GiveCurrencyCheat() {
    if (PlayerStack* stack = m_Stack.Get()) stack->GiveCurrencyCheat();
}

// --- Need and collect loops ------------------------------------------------------------

void Player::NeedLoop() {
    // Pruning comes first, so that destroyed needs and those that can no longer be given to
    // neither start a transfer nor get a call below.
    std::erase_if(m_NeedCurrencies, [](const engine::Ref<INeedCurrency>& _N) { return !_N || !_N->CanGiveCurrency(); });
    PlayerStack* stack = m_Stack.Get();
    if (!stack) return;
    if (m_IsGivingCurrency) {
        // Still standing: the transfers already started are left to run. A need that joins the
        // list now is not started here until the astronaut has left IDLE and come back to it.
        if (m_State == State::IDLE) return;
        m_IsGivingCurrency = false;
        // The loop walks a copy, so a stack call that ends up changing m_NeedCurrencies cannot
        // invalidate the iteration. Each ref is tested again because an earlier call in the same
        // loop may have destroyed its target.
        for (const engine::Ref<INeedCurrency>& need : std::vector<engine::Ref<INeedCurrency>>(m_NeedCurrencies))
            if (INeedCurrency* n = need.Get()) stack->StopGiveCurrency(n);
    } else if (!m_NeedCurrencies.empty() && m_State == State::IDLE) {
        m_IsGivingCurrency = true;
        for (const engine::Ref<INeedCurrency>& need : std::vector<engine::Ref<INeedCurrency>>(m_NeedCurrencies))
            if (INeedCurrency* n = need.Get()) stack->GiveCurrency(n);
    }
}

// The same start and stop scheme as NeedLoop, with sources that still hold currency in place of
// needs. It has its own flag, so giving and collecting can both run during one stand.
void Player::CollectLoop() {
    std::erase_if(m_CollectCurrencies,
                  [](const engine::Ref<ICollectCurrency>& _C) { return !_C || !_C->HasCurrency(); });
    PlayerStack* stack = m_Stack.Get();
    if (!stack) return;
    if (m_IsCollectingCurrency) {
        if (m_State == State::IDLE) return;
        m_IsCollectingCurrency = false;
        for (const engine::Ref<ICollectCurrency>& source : std::vector<engine::Ref<ICollectCurrency>>(m_CollectCurrencies))
            if (ICollectCurrency* s = source.Get()) stack->StopCollectCurrency(s);
    } else if (!m_CollectCurrencies.empty() && m_State == State::IDLE) {
        m_IsCollectingCurrency = true;
        for (const engine::Ref<ICollectCurrency>& source : std::vector<engine::Ref<ICollectCurrency>>(m_CollectCurrencies))
            if (ICollectCurrency* s = source.Get()) stack->CollectCurrency(s);
    }
}

// --- Upgrades ----------------------------------------------------------------------------

void Player::OnUpgrade(UpgradeData* _UpgradeData, int32_t _Level, float _Value, bool _IsInit) {
    if (!_UpgradeData) return;
    const std::string& key = _UpgradeData->m_SaveKey;
    if (key == "Speed") {
        m_Speed = _Value;
    } else if (key == "Life") {
        m_LifeBase = _Value;
        // Current life is set along with the maximum, so a life upgrade also heals the astronaut
        // fully.
        m_Life = _Value;
    } else if (key == "Stacking") {
        if (PlayerStack* stack = m_Stack.Get()) stack->SetMaxCapacity(engine::Mathf::RoundToInt(_Value));
    } else if (key == "Grinding") {
        m_GrindLevel = _Level;
        m_GrindHitCount = engine::Mathf::RoundToInt(_Value);
    } else if (key == "FireRate") {
        // This key sets the damage of a shot, not the pace: m_AttackFirerate is left as it is.
        m_FirePower = engine::Mathf::RoundToInt(_Value);
    }
    // Initial values arrive for every upgrade when play starts, so the effect is kept for real
    // purchases.
    if (!_IsInit && m_UpgradeFX)
        engine::Instantiate(m_UpgradeFX.Get(), GetTransform()->Position(), engine::Quaternion::Identity());
}

bool Player::CheckStats() {
    // Marked before the tests, so the check counts as done even when it fails.
    m_StatsChecked = true;
    bool ok = true;
    if (m_Speed <= 0.0f) {
        engine::ContentLog::Error("[Player] No \"Speed\" upgrade gives the astronaut a speed: it cannot walk");
        ok = false;
    }
    // Tested even when the speed is already missing, so one call reports both content errors.
    if (m_LifeBase <= 0.0f) {
        engine::ContentLog::Error("[Player] No \"Life\" upgrade gives the astronaut a life maximum: life is not counted");
        ok = false;
    }
    return ok;
}

// --- Floating texts ------------------------------------------------------------------

TextEffect* Player::SpawnText(const engine::TemplateRef<TextEffect>& _Template) {
    if (!_Template) return nullptr;
    TextEffect* text = engine::Instantiate(_Template, GetTransform());
    if (!text) return nullptr;
    text->GetTransform()->SetLocalPosition(Vector3::Zero());
    text->GetTransform()->SetLocalRotation(engine::Quaternion::Identity());
    return text;
}

void Player::PlayGoalNotReachedFX(const std::string& _Text) {
    if (TextEffect* text = SpawnText(m_GoalNotReachEffect)) text->Play(_Text);
}

void Player::PlaySaveWorkerFX() {
    if (TextEffect* text = SpawnText(m_SaveWorkerEffect)) text->Play();
}

void Player::PlayTouchGoalFX() {
    // The previous hint goes first, which keeps at most one on screen. The other texts are not
    // tracked and may overlap.
    if (TextEffect* old = m_TouchGoalHint.Get()) engine::Object::Destroy(old->GetGameObject());
    m_TouchGoalHint = SpawnText(m_TouchGoalEffect);
    if (TextEffect* text = m_TouchGoalHint.Get()) text->Play();
}

void Player::ResetTouchGoalTimer() {
    m_TimeBeforeTouchGoalAlert = m_TouchGoalAlertCoolDown;
    if (TextEffect* hint = m_TouchGoalHint.Get()) engine::Object::Destroy(hint->GetGameObject());
    // Cleared at once so that TouchGoalHint() stops returning the text just destroyed.
    m_TouchGoalHint = nullptr;
}

void Player::PlayCollectFromExtractorFX() {
    engine::Debug::Log("collect from extractor effect");
    if (TextEffect* text = SpawnText(m_CollectFromExtractorEffect)) text->Play();
}

// --- Desk and launch -------------------------------------------------------------------

void Player::EnableDesk(bool _Enable, bool _FromUI) {
    // Repeated calls stop here, so the views, camera and shop are told only of real changes.
    if (_Enable == m_IsOnDesk) return;
    // The world desk walks the astronaut to its spot (the scene's desk marker when the
    // astronaut has none of its own); without one there is nothing to open.
    if (_Enable && !_FromUI && !m_DeskSpot) {
        if (Desk_Character* desk = Desk_Character::Instance()) m_DeskSpot = desk->m_DeskSpot;
    }
    // Leaves before m_IsOnDesk changes, so a later attempt can still open the desk once a spot
    // exists.
    if (_Enable && !_FromUI && !m_DeskSpot) return;
    m_IsOnDesk = _Enable;
    DeskView* view = DeskView::Instance();
    if (_Enable) {
        if (BagManager* bag = BagManager::Instance()) bag->OnDeskViewOpened();
        if (_FromUI) {
            if (view) view->Show(true);
            ZeroVelocity();
            ChangeState(State::IDLE);
        } else {
            if (DeskManager* desk = DeskManager::Instance()) desk->OnUpgradeViewOpened();
            if (view) view->Show(false);
            // The view is already shown when the walk starts; OnDeskReached finishes the arrival.
            ChangeState(State::GO_TO_DESK);
            if (MainCamera* camera = m_MainCamera.Get()) camera->SetDeskCam(true);
        }
    } else {
        if (view) view->Hide();
        if (!DVR::ENABLE_OLD_BAG_SYSTEM()) {
            if (PlayerUI* ui = m_PlayerUI.Get()) ui->SetBagVisible();
        }
        if (IAPManager* shop = SingletonMB<IAPManager>::Instance())
            shop->SetPendingIAPPopUp(_FromUI ? "CloseBag" : "CloseUpgradeMenu");
        // Only the world desk switched the camera, so closing must pass the same _FromUI as
        // opening, or the desk camera stays on.
        if (!_FromUI) {
            if (MainCamera* camera = m_MainCamera.Get()) camera->SetDeskCam(false);
        }
    }
}

void Player::OnDeskReached() {
    // Snaps to the exact position and rotation of the spot, so the idle pose does not depend on
    // where the walk stopped.
    if (engine::Transform* spot = m_DeskSpot.Get()) GetTransform()->SetPositionAndRotation(spot->Position(), spot->Rotation());
    ChangeState(State::IDLE);
    if (Desk_Character* desk = Desk_Character::Instance()) desk->Reach();
}

void Player::SellCurrency(const CurrencyData* _CurrencyData, int32_t _Amount, int32_t _Multiplier,
                          bool _WithAnimation, bool _WorldPos, Vector3 _FromPos) {
    // The amount is paid as passed, without a check against what is held. For 12 units at
    // multiplier 2 and a selling price of 5, 12 are spent and 12 x 2 x 5 = 120 money is given. An
    // amount of 0 still sends a tracker event, with value 0.
    if (!_CurrencyData) return;
    SpendCurrency(_CurrencyData, _Amount);
    int32_t value = _Amount * _Multiplier * _CurrencyData->m_SellingPrice;
    GiveCurrency(m_MoneyData.Get(), value, _WithAnimation, _WorldPos, _FromPos);
    if (TrackerManager* tracker = SingletonMB<TrackerManager>::Instance()) {
        tracker->SendResourceEvent(TrackerManager::ResourceFlowType::Source, "Soft", value, "Selling",
                                   m_MoneyData ? m_MoneyData->m_SaveKey : std::string());
    }
}

void Player::SellCurrency(const CurrencyData* _CurrencyData, int32_t _Multiplier, bool _WithAnimation, bool _WorldPos,
                          Vector3 _FromPos) {
    // The count is read before the other overload spends anything, so the full holding is priced.
    SellCurrency(_CurrencyData, GetCurrencyCount(_CurrencyData), _Multiplier, _WithAnimation, _WorldPos, _FromPos);
}

void Player::OnSpaceshipReached() { StartRoutine(LaunchSaleCoroutine()); }

// At the ship: the model goes aboard, the bag is sold one resource at a time, then the
// ship takes off.
engine::Routine Player::LaunchSaleCoroutine() {
    if (engine::GameObject* model = m_ModelGo.Get()) model->SetActive(false);
    PlayerStack* stack = m_Stack.Get();
    // m_CurrencyTypes and m_CurrencyAmount are read as parallel lists, one index per resource. The
    // size is read again on every turn, since the routine pauses between sales.
    for (size_t i = 0; stack && i < stack->m_CurrencyTypes.size(); ++i) {
        const CurrencyData* data = stack->m_CurrencyTypes[i].Get();
        if (!data || data->m_IsHardCurrency || data->m_IsSoftCurrency || !data->m_IsInBag) continue;
        // Skipping empty entries avoids both a "+0" animation and a pointless pause.
        if (stack->m_CurrencyAmount[i] <= 0) continue;
        SellCurrency(data, 1, true, true, GetTransform()->Position());
        // Spaces the payouts out. Three resources sold take 3 x 0.25 s, then the final second, so
        // the launch comes after about 1.75 s; an empty bag waits only that second.
        co_await engine::WaitForSeconds(0.25f);
    }
    co_await engine::WaitForSeconds(1.0f);
    if (FSMManager* fsm = m_FSMManager.Get()) fsm->ChangePhase(GamePhase::LAUNCH);
}
