/*
 * Runs the astronaut's life cycle, states and contacts. Awake finds the managers, builds the
 * bubble and subscribes to game phases and desk upgrades. Phase changes place the astronaut and
 * pick a state through ChangeState, which does the leaving work of the old state and the entering
 * work of the new one. While m_IsPlaying is set, trigger callbacks keep lists of the nodes, need
 * spots, sources and triggers being touched. SetBlocked lets several owners hold the astronaut at
 * once, and it is free again when the last one lets go.
 */
#include "gameplay/player/Player.h"

#include <algorithm>

#include "engine/Debug.h"
#include "engine/LayerMask.h"
#include "engine/TypeRegistration.h"
#include "engine/physics/Collider.h"
#include "framework/Flow/FSMManager.h"
#include "framework/Haptics/HapticManager.h"
#include "framework/Sound/SoundManager.h"
#include "gameplay/missions/Level.h"
#include "gameplay/player/AttackManager.h"
#include "gameplay/player/Currency.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/MainCamera.h"
#include "gameplay/player/PlayerStack.h"
#include "gameplay/player/PlayerUI.h"
#include "gameplay/world/Circle.h"
#include "gameplay/world/CircleManager.h"
#include "gameplay/world/DeskManager.h"
#include "ui/Views/ProgressionView.h"
#include "ui/World/TextEffect.h"

using engine::Vector3;

namespace {

// Removes one occurrence of the entry that reads the same object.
template <class T>
void RemoveOne(std::vector<engine::Ref<T>>& _List, T* _Entry) {
    // An object that entered twice has two entries, and one exit takes away one of them. Returning
    // right after the erase matters, because the iterator is no longer valid.
    for (auto it = _List.begin(); it != _List.end(); ++it) {
        if (it->Get() == _Entry) {
            _List.erase(it);
            return;
        }
    }
}

}  // namespace

void Player::Awake() {
    // Any of these may be missing from the scene, so the references are tested for null wherever
    // they are used below.
    m_FSMManager = SingletonMB<FSMManager>::Instance();
    m_MainCamera = SingletonMB<MainCamera>::Instance();
    m_ProgressionView = SingletonMB<ProgressionView>::Instance();
    m_CircleManager = SingletonMB<CircleManager>::Instance();
    m_HapticManager = SingletonMB<HapticManager>::Instance();
    m_SoundManager = SingletonMB<SoundManager>::Instance();

    // Layer numbers are looked up by name once here; the trigger callbacks then compare plain
    // integers.
    m_CurrencyLayer = engine::LayerMask::NameToLayer("Currency");
    m_NeedCurrencyLayer = engine::LayerMask::NameToLayer("NeedCurrency");
    m_CollectCurrencyLayer = engine::LayerMask::NameToLayer("CollectCurrency");
    m_TriggerLayer = engine::LayerMask::NameToLayer("Trigger");
    m_UpgradeLayer = engine::LayerMask::NameToLayer("Upgrade");
    m_GrindableLayer = engine::LayerMask::NameToLayer("Grindable");

    m_Triggers.clear();
    m_NeedCurrencies.clear();
    m_CollectCurrencies.clear();
    m_Grindables.clear();
    if (engine::GameObject* gun = m_GunGo.Get()) gun->SetActive(false);

    // Must be set before the bubble is built, since the circle's first Refresh below draws with
    // it.
    m_BubbleRadius = m_BubbleRadiusRange.y;
    m_TimeBeforeTouchGoalAlert = m_TouchGoalAlertCoolDown;

    // Made as a child at the local origin, so it follows the astronaut without being moved.
    engine::GameObject* bubble = engine::GameObject::Create("Bubble", GetTransform());
    bubble->GetTransform()->SetLocalPosition(Vector3::Zero());
    Circle* circle = bubble->AddComponent<Circle>();
    circle->Init(true, false);
    m_Bubble = circle;
    circle->Refresh(m_BubbleRadius);

    if (AttackManager* attacks = SingletonMB<AttackManager>::Instance()) attacks->RegisterAttack(this);
    CurrencyWallet::Set(this);
    // The callbacks capture this, so both subscriptions must be ended in OnDestroy; otherwise a
    // phase change or an upgrade would call into a destroyed player.
    m_PhaseListener = FSMManager::onGamePhaseChanged.Subscribe(
        [this](GamePhase _Old, GamePhase _New) { OnGamePhaseChanged(_Old, _New); });
    if (DeskManager* desk = SingletonMB<DeskManager>::Instance()) {
        m_UpgradeListener = desk->onUpgrade.Subscribe([this](UpgradeData* _Data, int32_t _Level, float _Value,
                                                              bool _IsInit) { OnUpgrade(_Data, _Level, _Value, _IsInit); });
    }
    ConnectActions();
}

void Player::OnDestroy() {
    m_PhaseListener.Unsubscribe();
    m_UpgradeListener.Unsubscribe();
    DisconnectActions();
    // Cleared only if this player is still the registered wallet, so one that has since taken its
    // place is not wiped out.
    if (CurrencyWallet::Get() == this) CurrencyWallet::Set(nullptr);
    if (AttackManager* attacks = SingletonMB<AttackManager>::Instance()) attacks->UnregisterAttack(this);
    SingletonMB<Player>::OnDestroy();
}

void Player::OnGamePhaseChanged(GamePhase _Old, GamePhase _New) {
    // Placement belongs to leaving LOADING. Both targets are accepted because the game can go
    // straight to GAME without the opening move.
    if (_Old == GamePhase::LOADING && (_New == GamePhase::START_TRANSITION || _New == GamePhase::GAME)) {
        m_CurrentLevel = SingletonMB<Level>::Instance();
        Level* level = m_CurrentLevel.Get();
        if (level && level->m_PlayerSpot) {
            GetTransform()->SetPosition(level->m_PlayerSpot->Position());
            RefreshBubble();
        }
        CircleManager* circles = m_CircleManager.Get();
        // Tested after the move, so the answer is for the spawn spot. Without a CircleManager the
        // astronaut counts as outside.
        ChangeBubbleState(circles && circles->IsPositionInside(GetTransform()->Position(), 0.0f), true);
        // Entering NOTHING still runs the leaving actions, which removes a grinding tool or stops
        // the walking sound. The spawn trigger comes after it and is not among those ResetTriggers
        // clears, so it is still set when a direct change to GAME enters IDLE just below.
        ChangeState(State::NOTHING);
        SetTrigger(m_SpawnTrigger);
    }
    switch (_New) {
        case GamePhase::LOADING:
            m_IsPlaying = false;
            break;
        case GamePhase::GAME:
            m_IsPlaying = true;
            m_StatsChecked = false;
            ChangeState(State::IDLE);
            break;
        case GamePhase::WAITING_TO_LAUNCH:
            // From here the trigger callbacks return at once, so walking to the ship neither
            // collects items nor opens need spots.
            m_IsPlaying = false;
            ChangeState(State::GO_TO_SPACESHIP);
            break;
        case GamePhase::LAUNCH:
            ChangeState(State::NOTHING);
            break;
        case GamePhase::META_VIEW:
            SingletonMB<Player>::SetActive(false);
            break;
        default:
            break;
    }
}

// Run on entering most states, so that a trigger left from an earlier one is not pending beside
// the new one. Names the designer left empty are skipped.
void Player::ResetTriggers() {
    engine::Animator* animator = m_Animator.Get();
    if (!animator) return;
    for (const std::string* name : {&m_IdleTrigger, &m_DieTrigger, &m_RunTrigger, &m_IdleAttackTrigger, &m_RunAttackTrigger})
        if (!name->empty()) animator->ResetTrigger(*name);
}

void Player::SetTrigger(const std::string& _Name) {
    if (engine::Animator* animator = m_Animator.Get(); animator && !_Name.empty()) animator->SetTrigger(_Name);
}

void Player::SetSpeedFactor(float _Factor) {
    if (engine::Animator* animator = m_Animator.Get()) animator->SetFloat("SpeedFactor", _Factor);
}

void Player::ZeroVelocity() {
    if (engine::Rigidbody* body = m_Rigidbody.Get()) body->SetVelocity(Vector3::Zero());
}

// Entering the current state again is not filtered out: its leaving and entering work both run, so
// RUN to RUN stops and restarts the walking loop. m_State is written at the very end, so helpers
// called from the switch still read the state being left.
void Player::ChangeState(State _State) {
    // Leaving actions, by the state being left.
    if (m_State == State::GRIND) DestroyGrindingTool();
    // Mirrors the test on entering RUN, where the walking loop is started only when not on the
    // hoverboard.
    if (m_State == State::RUN && !m_IsHoverboard) {
        if (SoundManager* sound = m_SoundManager.Get()) sound->StopSFXLoop();
    }
    switch (_State) {
        case State::NOTHING:
        case State::GIVE_CURRENCY:
            break;
        case State::SPAWN:
            // Undoes what DIE left behind: life is refilled, the life bar is full again and the
            // hidden bubble is shown.
            m_Life = m_LifeBase;
            if (PlayerUI* ui = m_PlayerUI.Get()) ui->SetLifeFillAmount(1.0f);
            m_BubbleRadius = m_BubbleRadiusRange.y;
            if (Circle* bubble = m_Bubble.Get()) bubble->SetActive(true);
            ResetTriggers();
            // Play is given the same name that OnGamePhaseChanged uses as a trigger, so the
            // animator has to know it in both roles.
            if (engine::Animator* animator = m_Animator.Get(); animator && !m_SpawnTrigger.empty())
                animator->Play(m_SpawnTrigger);
            break;
        case State::IDLE:
            ResetTriggers();
            // Stopping in the middle of a fight keeps the attack pose; otherwise the hoverboard is
            // put away before the idle trigger is set.
            if (m_IsAttacking) {
                SetTrigger(m_IdleAttackTrigger);
            } else {
                Hoverboard(false);
                SetTrigger(m_IdleTrigger);
            }
            // Walks a copy of the list, because OnStopInside may lead to a trigger being added or
            // removed, which would invalidate iterators into m_Triggers.
            for (const engine::Ref<ITrigger>& trigger : std::vector<engine::Ref<ITrigger>>(m_Triggers))
                if (ITrigger* t = trigger.Get()) t->OnStopInside();
            break;
        case State::GRIND:
            ResetTriggers();
            break;
        case State::RUN:
            ResetTriggers();
            // Attacking takes precedence over the hoverboard, and the hoverboard over the plain
            // run.
            if (m_IsAttacking)
                SetTrigger(m_RunAttackTrigger);
            else if (m_IsHoverboard)
                Hoverboard(true);
            else
                SetTrigger(m_RunTrigger);
            if (!m_IsHoverboard) {
                if (SoundManager* sound = m_SoundManager.Get()) sound->PlaySFXLoop("Walk");
            }
            break;
        case State::GO_TO_DESK:
            ResetTriggers();
            SetTrigger(m_RunTrigger);
            SetSpeedFactor(1.0f);
            // The routine does the moving from here, so speed left over from steering must not
            // push the body as well.
            ZeroVelocity();
            // Without a desk spot the target is the astronaut's own position, so the routine still
            // starts and keeps OnDeskReached as its ending.
            StartRoutine(GoToPosCoroutine(m_DeskSpot ? m_DeskSpot->Position() : GetTransform()->Position(),
                                          [this] { OnDeskReached(); }));
            break;
        case State::GO_TO_SPACESHIP: {
            ResetTriggers();
            SetTrigger(m_RunTrigger);
            SetSpeedFactor(1.0f);
            // A kinematic body is not moved by forces or collisions, so nothing can push the
            // astronaut off the way to the ship.
            if (engine::Rigidbody* body = m_Rigidbody.Get()) body->SetIsKinematic(true);
            Level* level = m_CurrentLevel.Get();
            // With no level or no ship the target is the current position, as for the desk.
            Vector3 ship = level && level->m_SpaceshipTr ? level->m_SpaceshipTr->Position() : GetTransform()->Position();
            StartRoutine(GoToPosCoroutine(ship, [this] { OnSpaceshipReached(); }));
            break;
        }
        case State::DIE:
            ResetTriggers();
            SetTrigger(m_DieTrigger);
            // Cleared so that the next IDLE or RUN picks the ordinary animation instead of the
            // attack one.
            m_IsAttacking = false;
            ZeroVelocity();
            if (Circle* bubble = m_Bubble.Get()) bubble->SetActive(false);
            if (engine::GameObject* gun = m_GunGo.Get()) gun->SetActive(false);
            StartRoutine(DieCoroutine());
            break;
    }
    m_State = _State;
}

bool Player::IsBlockedBy(std::string_view _Owner) const {
    return std::find(m_BlockOwners.begin(), m_BlockOwners.end(), _Owner) != m_BlockOwners.end();
}

// Holds are counted by owner name, not by call. If MainCamera.Pan and MainCamera.Transition both
// hold the astronaut, releasing the first leaves it blocked until the second is released. The same
// owner blocking twice holds once, so one release is enough, and releasing a name that holds
// nothing changes no hold.
void Player::SetBlocked(bool _Blocked, bool _FromMainCamera, std::string_view _Owner) {
    auto held = std::find(m_BlockOwners.begin(), m_BlockOwners.end(), _Owner);
    // At most one of these two lines acts, so the iterator found above is not used after
    // emplace_back may have moved the list.
    if (_Blocked && held == m_BlockOwners.end()) m_BlockOwners.emplace_back(_Owner);
    if (!_Blocked && held != m_BlockOwners.end()) m_BlockOwners.erase(held);
    m_IsBlocked = !m_BlockOwners.empty();
    // Runs on every blocking call, even when another owner already holds the astronaut, so it is
    // brought to a stop each time.
    if (_Blocked) {
        ZeroVelocity();
        ChangeState(State::IDLE);
    }
    // The HUD is touched only by calls made for the camera, but it is given the combined state: a
    // camera release keeps it locked while another owner still holds.
    if (_FromMainCamera) {
        if (ProgressionView* hud = m_ProgressionView.Get()) hud->SetInteractable(!m_IsBlocked);
    }
    // Listeners receive the combined state, not the argument, so they can hear true from a call
    // that released one owner.
    onPlayerBlocked.Invoke(m_IsBlocked);
}

void Player::EnableTutoArrow(bool _Enable, engine::Transform* _ArrowTarget) {
    m_IsTutoArrowEnabled = _Enable;
    if (engine::Transform* arrow = m_TutoArrowTr.Get()) arrow->GetGameObject()->SetActive(_Enable);
    m_TutoArrowTarget = _ArrowTarget;
}

void Player::OnTriggerEnter(engine::Collider* _Other) {
    if (!m_IsPlaying || !_Other) return;
    engine::GameObject* other = _Other->GetGameObject();
    int32_t layer = other->Layer();
    if (layer == m_GrindableLayer) {
        // Nodes entered during a fight are not recorded.
        if (m_IsAttacking) return;
        if (IGrindable* node = other->GetComponent<IGrindable>()) m_Grindables.emplace_back(node);
    } else if (layer == m_CurrencyLayer) {
        Currency* currency = other->GetComponent<Currency>();
        PlayerStack* stack = m_Stack.Get();
        if (!currency || !stack) return;
        CurrencyData* data = currency->m_CurrencyData.Get();
        // A full bag refuses bag resources alone. Items of other resources, or without data, are
        // collected whatever the bag holds.
        if (data && data->m_IsInBag && stack->IsMaxCapacity())
            stack->PlayBagFullEffect();
        else
            stack->CollectCurrency(currency, true);
    } else if (layer == m_NeedCurrencyLayer) {
        if (INeedCurrency* need = other->GetComponent<INeedCurrency>()) m_NeedCurrencies.emplace_back(need);
    } else if (layer == m_CollectCurrencyLayer) {
        if (ICollectCurrency* source = other->GetComponent<ICollectCurrency>()) m_CollectCurrencies.emplace_back(source);
    } else if (layer == m_TriggerLayer) {
        if (ITrigger* trigger = other->GetComponent<ITrigger>()) {
            // OnEnter runs before the trigger joins the list, so a change to IDLE made from inside
            // it does not yet call OnStopInside for this entry.
            trigger->OnEnter();
            m_Triggers.emplace_back(trigger);
        }
    } else if (layer == m_UpgradeLayer) {
        m_IsOnDeskZone = true;
    }
}

void Player::OnTriggerExit(engine::Collider* _Other) {
    if (!m_IsPlaying || !_Other) return;
    engine::GameObject* other = _Other->GetGameObject();
    int32_t layer = other->Layer();
    if (layer == m_GrindableLayer) {
        // Not tied to m_IsAttacking as entering is, so a node recorded before a fight is still
        // dropped when it is left during one. RemoveOne does nothing for a node that was never
        // recorded.
        if (IGrindable* node = other->GetComponent<IGrindable>()) RemoveOne(m_Grindables, node);
    } else if (layer == m_NeedCurrencyLayer) {
        INeedCurrency* need = other->GetComponent<INeedCurrency>();
        // Giving is stopped only for a spot that was recorded on entry, and before its entry is
        // removed.
        if (need && std::any_of(m_NeedCurrencies.begin(), m_NeedCurrencies.end(),
                                [need](const engine::Ref<INeedCurrency>& _N) { return _N.Get() == need; })) {
            if (PlayerStack* stack = m_Stack.Get()) stack->StopGiveCurrency(need);
            RemoveOne(m_NeedCurrencies, need);
        }
    } else if (layer == m_CollectCurrencyLayer) {
        if (ICollectCurrency* source = other->GetComponent<ICollectCurrency>()) RemoveOne(m_CollectCurrencies, source);
    } else if (layer == m_TriggerLayer) {
        if (ITrigger* trigger = other->GetComponent<ITrigger>()) {
            // OnExit is called even if the entry was not recorded, for instance when the astronaut
            // was already inside as play began.
            trigger->OnExit();
            RemoveOne(m_Triggers, trigger);
        }
    } else if (layer == m_UpgradeLayer) {
        m_IsOnDeskZone = false;
    }
}

void Player::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_Animator", m_Animator);
    _Visitor.Field("m_ModelGo", m_ModelGo);
    _Visitor.Field("m_Rigidbody", m_Rigidbody);
    _Visitor.Field("m_Stack", m_Stack);
    _Visitor.Field("m_GunGo", m_GunGo);
    _Visitor.Field("m_GunFX", m_GunFX);
    _Visitor.Field("m_ChestTr", m_ChestTr);
    _Visitor.Field("m_UpgradeFX", m_UpgradeFX);
    _Visitor.Field("m_RightHandTr", m_RightHandTr);
    _Visitor.Field("m_SmokeFX", m_SmokeFX);
    _Visitor.Field("m_MoneyData", m_MoneyData);
    _Visitor.Field("m_PlayerUI", m_PlayerUI);
    _Visitor.Field("m_TouchGoalAlertCoolDown", m_TouchGoalAlertCoolDown);
    _Visitor.Field("m_GoalNotReachEffect", m_GoalNotReachEffect);
    _Visitor.Field("m_SaveWorkerEffect", m_SaveWorkerEffect);
    _Visitor.Field("m_TouchGoalEffect", m_TouchGoalEffect);
    _Visitor.Field("m_CollectFromExtractorEffect", m_CollectFromExtractorEffect);
    _Visitor.Field("m_MinSpeedFactor", m_MinSpeedFactor);
    _Visitor.Field("m_BubbleRadiusRange", m_BubbleRadiusRange);
    _Visitor.Field("m_TutoArrowTr", m_TutoArrowTr);
    _Visitor.Field("m_SpawnTrigger", m_SpawnTrigger);
    _Visitor.Field("m_IdleTrigger", m_IdleTrigger);
    _Visitor.Field("m_RunTrigger", m_RunTrigger);
    _Visitor.Field("m_IdleAttackTrigger", m_IdleAttackTrigger);
    _Visitor.Field("m_RunAttackTrigger", m_RunAttackTrigger);
    _Visitor.Field("m_HoverboardTrigger", m_HoverboardTrigger);
    _Visitor.Field("m_DieTrigger", m_DieTrigger);
    _Visitor.Field("m_AttackFirerate", m_AttackFirerate);
    _Visitor.Field("m_AttackRangeBase", m_AttackRangeBase);
    _Visitor.Field("m_DecreaseLifeSpeed", m_DecreaseLifeSpeed);
    _Visitor.Field("m_RegenLifeSpeed", m_RegenLifeSpeed);
    _Visitor.Field("m_HitRadius", m_HitRadius);
    _Visitor.Field("m_MinGrindLevelEffectPrefab", m_MinGrindLevelEffectPrefab);
    // Combat and action members have visitors of their own, so a designer field belonging to
    // either goes there and not in the list above.
    CombatFields(_Visitor);
    ActionFields(_Visitor);
}

OUTPOST_REGISTER_COMPONENT(Player)
