#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Event.h"
#include "engine/FieldVisitor.h"
#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/Material.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/rendering/ParticleSystem.h"
#include "engine/rendering/Renderer.h"
#include "framework/Flow/GamePhase.h"
#include "framework/Singleton/SingletonMB.h"
#include "gameplay/player/CurrencyWallet.h"
#include "gameplay/player/IAttack.h"
#include "gameplay/player/ICollectCurrency.h"
#include "gameplay/player/IGrindable.h"
#include "gameplay/player/IGrinder.h"
#include "gameplay/player/INeedCurrency.h"
#include "gameplay/player/ITrigger.h"

class Bonus;
class BonusData;
class Bullet;
class Circle;
class CircleManager;
class Currency;
class CurrencyData;
class FSMManager;
class HapticManager;
class Level;
class MainCamera;
class PlayerStack;
class PlayerUI;
class ProgressionView;
class SoundManager;
class TextEffect;
class Tool;
class UpgradeData;

// The astronaut the user steers with the on-screen joystick: its state machine, the
// movement in each physics step on the navigation mesh, life and the oxygen bubble, the
// contact lists fed by the trigger volumes it enters, blocking, teleporting, the walk to
// the desk and to the spaceship, death and respawn. Its carried resources are m_Stack.
//
// Blocking is held by named owners: the astronaut is blocked while at least one owner
// holds it, and an owner releases only its own hold.
class Player : public SingletonMB<Player>, public IAttack, public IGrinder, public ICurrencyWallet {
public:
    enum class State : int32_t {
        NOTHING = 0,
        SPAWN = 1,
        IDLE = 2,
        GRIND = 3,
        GIVE_CURRENCY = 4,
        RUN = 5,
        GO_TO_DESK = 6,
        GO_TO_SPACESHIP = 7,
        DIE = 8,
    };

    // Events.
    engine::Event<IGrindable*> onGrindCurrency;
    engine::Event<bool> onPlayerBlocked;
    engine::Event<bool> onChangePlayerInBulbbleState;
    engine::Event<> onPlayerDied;

    // Designer-set.
    engine::Ref<engine::Animator> m_Animator;
    engine::Ref<engine::GameObject> m_ModelGo;
    engine::Ref<engine::Rigidbody> m_Rigidbody;
    engine::Ref<PlayerStack> m_Stack;
    engine::Ref<engine::GameObject> m_GunGo;
    engine::Ref<engine::ParticleSystem> m_GunFX;
    engine::Ref<engine::Transform> m_ChestTr;
    engine::TemplateRef<> m_UpgradeFX;
    engine::Ref<engine::Transform> m_RightHandTr;
    engine::Ref<engine::ParticleSystem> m_SmokeFX;
    engine::Ref<CurrencyData> m_MoneyData;
    engine::Ref<PlayerUI> m_PlayerUI;
    float m_TouchGoalAlertCoolDown = 20.0f;
    engine::TemplateRef<TextEffect> m_GoalNotReachEffect;
    engine::TemplateRef<TextEffect> m_SaveWorkerEffect;
    engine::TemplateRef<TextEffect> m_TouchGoalEffect;
    engine::TemplateRef<TextEffect> m_CollectFromExtractorEffect;
    float m_MinSpeedFactor = 0.4f;
    engine::Vector2 m_BubbleRadiusRange{1.0f, 3.0f};
    engine::Ref<engine::Transform> m_TutoArrowTr;
    std::string m_SpawnTrigger = "Spawn";
    std::string m_IdleTrigger = "Idle";
    std::string m_RunTrigger = "Run";
    std::string m_IdleAttackTrigger = "IdleAttack";
    std::string m_RunAttackTrigger = "RunAttack";
    std::string m_HoverboardTrigger = "Hoverboard";
    std::string m_DieTrigger = "Die";
    float m_AttackFirerate = 0.4f;
    float m_AttackRangeBase = 6.0f;
    float m_DecreaseLifeSpeed = 10.0f;
    float m_RegenLifeSpeed = 25.0f;
    float m_HitRadius = 0.6f;
    engine::TemplateRef<TextEffect> m_MinGrindLevelEffectPrefab;

    // Run-time state.
    State m_State = State::NOTHING;
    bool m_IsInBubble = false;
    float m_LifeBase = 0.0f;
    float m_Life = 0.0f;
    float m_Speed = 0.0f;
    float m_HoverboardSpeed = 0.0f;
    int32_t m_FirePower = 0;
    int32_t m_GrindLevel = 0;
    int32_t m_GrindHitCount = 0;
    float m_BubbleRadius = 0.0f;
    bool m_IsPlaying = false;
    bool m_IsBlocked = false;
    bool m_IsGoldenSuit = false;
    bool m_IsHoverboardPermanent = false;
    bool m_IsHoverboard = false;
    bool m_IsAttacking = false;
    bool m_IsOnDesk = false;
    bool m_IsOnDeskZone = false;
    bool m_IsGivingCurrency = false;
    bool m_IsCollectingCurrency = false;
    bool m_IsTutoArrowEnabled = false;
    std::vector<engine::Ref<ITrigger>> m_Triggers;
    std::vector<engine::Ref<INeedCurrency>> m_NeedCurrencies;
    std::vector<engine::Ref<ICollectCurrency>> m_CollectCurrencies;
    std::vector<engine::Ref<IGrindable>> m_Grindables;
    std::vector<engine::Ref<IAttack>> m_AttackTargets;
    engine::Ref<IAttack> m_CurrentAttackTarget;
    float m_AttackTime = 0.0f;
    engine::Quaternion m_ChestRot = engine::Quaternion::Identity();
    engine::Ref<Circle> m_Bubble;
    engine::Ref<engine::Transform> m_TutoArrowTarget;
    float m_TimeBeforeTouchGoalAlert = 0.0f;
    engine::Ref<TextEffect> m_TouchGoalHint;
    engine::Ref<Level> m_CurrentLevel;
    engine::Ref<engine::Transform> m_DeskSpot;
    // The tool in hand while grinding, and the live "need a better tool" text.
    engine::Ref<Tool> m_GrindingTool;
    engine::Ref<TextEffect> m_MinGrindLevelEffect;

    // Blocking. Each owner takes and releases its own hold (a pan, a dialog, a pause...);
    // the astronaut stays blocked while any hold remains. Blocking zeroes the velocity and
    // makes the astronaut idle; with _FromMainCamera the HUD follows (interactable exactly
    // when not blocked). onPlayerBlocked is raised with the resulting state.
    void SetBlocked(bool _Blocked, bool _FromMainCamera, std::string_view _Owner);
    bool IsBlocked() const { return m_IsBlocked; }
    bool IsBlockedBy(std::string_view _Owner) const;
    const std::vector<std::string>& BlockOwners() const { return m_BlockOwners; }

    void ChangeState(State _State);
    State GetState() const { return m_State; }
    void Teleport(engine::Vector3 _Target);
    void EnableTutoArrow(bool _Enable, engine::Transform* _ArrowTarget);
    // Restarts the touch-the-mission countdown; a hint on screen goes.
    void ResetTouchGoalTimer();
    // The touch-the-mission hint on screen, or null.
    TextEffect* TouchGoalHint() const { return m_TouchGoalHint.Get(); }
    bool IsInSafeZone() const;
    void ChangeBubbleState(bool _IsInBubble, bool _Init);

    // Resource wrappers over the stack.
    bool HasCurrency(const CurrencyData* _CurrencyData, int32_t _Amount) override;
    int32_t GetCurrencyCount(const CurrencyData* _CurrencyData) const;
    void SpendCurrency(const CurrencyData* _CurrencyData, int32_t _Amount) override;
    void ClearCurrency(const CurrencyData* _CurrencyData);
    float GetBagPercent() const;
    bool IsMaxCapacity() const;
    void CollectCurrency(Currency* _Currency, bool _Immediate);
    void GiveCurrency(const CurrencyData* _CurrencyData, int32_t _Amount, bool _WithAnimation, bool _WorldPos,
                      engine::Vector3 _FromPos);
    void GiveCurrencyCheat();

    // Floating texts on the astronaut.
    void PlayGoalNotReachedFX(const std::string& _Text);
    void PlaySaveWorkerFX();
    void PlayTouchGoalFX();
    void PlayCollectFromExtractorFX();

    // Selling pays amount x multiplier x the resource's selling price in money.
    void SellCurrency(const CurrencyData* _CurrencyData, int32_t _Amount, int32_t _Multiplier, bool _WithAnimation,
                      bool _WorldPos, engine::Vector3 _FromPos);
    // Everything held of the resource.
    void SellCurrency(const CurrencyData* _CurrencyData, int32_t _Multiplier, bool _WithAnimation, bool _WorldPos,
                      engine::Vector3 _FromPos);

    // Opens or closes the desk: from the HUD's bag buttons (_FromUI) in place, from the
    // world desk by walking to its spot with the desk camera.
    void EnableDesk(bool _Enable, bool _FromUI);

    // Applies an upgrade value by the upgrade's save key ("Speed", "Life", "Stacking",
    // "Grinding", "FireRate"); the desk raises it for every upgrade when play starts.
    void OnUpgrade(UpgradeData* _UpgradeData, int32_t _Level, float _Value, bool _IsInit);
    // True once play may start: a speed and a life maximum above zero. Logs a content error
    // naming what is missing otherwise.
    bool CheckStats();

    // IAttack.
    int32_t GetAttackTeam() override { return 0; }
    engine::Vector3 GetAttackPosition() override;
    engine::Vector3 GetAttackTarget() override;
    bool IsDead() override { return m_State == State::DIE; }
    void TakeDamage(IAttack* _Attacker, float _Damage) override;
    float GetToleranceDistance() override { return m_HitRadius; }
    // The attacker list; enemies register while they chase the astronaut.
    void RegisterAttacker(IAttack* _Attacker);
    void UnregisterAttacker(IAttack* _Attacker);

    // IGrinder.
    void GrindHit() override;
    engine::Transform* GetGrinderTransform() override { return GetTransform(); }
    engine::Vector3 GetGrindablePos() override;
    void PlayAnimState(const std::string& _StateName, float _Percent) override;
    void CrossFadeAnimState(const std::string& _StateName, float _Duration, float _Percent) override;
    CurrencyData* GetGrindableCurrency() override;

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnTriggerEnter(engine::Collider* _Other) override;
    void OnTriggerExit(engine::Collider* _Other) override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

    // Layer indices resolved at creation.
    int32_t m_CurrencyLayer = -1;
    int32_t m_NeedCurrencyLayer = -1;
    int32_t m_CollectCurrencyLayer = -1;
    int32_t m_TriggerLayer = -1;
    int32_t m_UpgradeLayer = -1;
    int32_t m_GrindableLayer = -1;


    // --- Combat (PlayerCombat.cpp) ----------------------------------------------------
    // Designer-set: the astronaut's projectile and its speed (damage is m_FirePower).
    engine::TemplateRef<Bullet> m_BulletPrefab;
    float m_BulletSpeed = 15.0f;
    void CombatFields(engine::FieldVisitor& _Visitor);
    // --- End of combat -----------------------------------------------------------------

    // ===== Actions: selling lists, bonuses, hoverboard, golden suit, permanent-bonus texts =====
    // (PlayerSelling.cpp, PlayerBonuses.cpp, PlayerEffects.cpp)
    // Designer-set.
    engine::Ref<engine::Renderer> m_Renderer;  // the suit
    engine::Ref<engine::Material> m_NormalSuitMat;
    engine::Ref<engine::Material> m_GoldenSuitMat;
    engine::TemplateRef<> m_GoldenSuitFX;
    float m_GoldenSuitDuration = 2.0f;
    int32_t m_GoldenToolGrindCount = 3;
    int32_t m_GoldenToolMinReward = 1;
    engine::Ref<engine::MeshRenderer> m_HoverboardMeshRenderer;
    engine::Ref<engine::GameObject> m_HoverboardVIPFXGo;
    engine::Ref<engine::Material> m_HoverboardVIPMat;
    float m_HoverboardYOffset = 0.35f;
    float m_HoverboardRotation = 30.0f;
    float m_HoverboardTransitionDuration = 0.25f;
    engine::TemplateRef<TextEffect> m_PermaUpgradeEffect;
    engine::TemplateRef<> m_PermaUpgradeFX;
    float m_DelayBetweenPermaUpgradeText = 0.5f;
    // Run time.
    bool m_IsGoldenTool = false;
    bool m_isHoverboardPlaying = false;
    engine::Ref<engine::GameObject> m_HoverboardGo;
    engine::RoutineHandle m_HoverboardCoroutine;

    // Prices (and with _Sell sells, without animation) every listed resource held.
    int32_t SellCurrenciesAmount(const std::vector<CurrencyData*>& _CurrencyList, int32_t _Multiplier, bool _Sell);
    void SellCurrencies(const std::vector<CurrencyData*>& _CurrencyList, int32_t _Multiplier, bool _WithAnimation,
                        bool _WorldPos, engine::Vector3 _FromPos);

    // Bonuses by key: chests and capsules pay, the golden suit, golden tool and hoverboard
    // switch on and off.
    void OnBonusActivated(Bonus* _Bonus, BonusData* _BonusData, engine::Vector3 _Position, bool _Enabled);
    // A permanent board cannot be switched off; the board shows at the next run.
    void SetHoverboard(bool _Enabled, float _Speed, bool _Permanent);
    // Shows or hides the board with its transition.
    void Hoverboard(bool _Play);
    bool IsGoldenTool() const { return m_IsGoldenTool; }

    // One text per chosen permanent bonus over the astronaut, spaced by
    // m_DelayBetweenPermaUpgradeText.
    void PlayPermaUpgradeFX(const std::vector<std::string>& _ChosenTexts);

private:
    void ConnectActions();
    void ActionFields(engine::FieldVisitor& _Visitor);
    void DisconnectActions();
    engine::Routine HoverboardCoroutine(bool _Play);
    engine::Routine GoldenSuitCoroutine();
    engine::Routine PermaUpgradeCoroutine(std::vector<std::string> _ChosenTexts);
    engine::Subscription m_BonusListener;
    // ===== End of actions =====

private:
    void OnGamePhaseChanged(GamePhase _Old, GamePhase _New);
    void ResetTriggers();
    void SetTrigger(const std::string& _Name);
    void SetSpeedFactor(float _Factor);
    void ZeroVelocity();
    void FaceAlong(engine::Vector3 _Direction);
    void RefreshBubble();
    void LifeStep();
    void NeedLoop();
    void CollectLoop();
    void AttackLoop();
    // Takes a tool out at the first node that can be ground when idle, and faces the nodes
    // while grinding (PlayerGrind.cpp).
    void GrindLoop();
    void TakeOutTool(IGrindable* _Node);
    void DestroyGrindingTool();
    IAttack* GetNearestAttack();
    void OnDeskReached();
    void OnSpaceshipReached();
    void PurgeTriggers();
    TextEffect* SpawnText(const engine::TemplateRef<TextEffect>& _Template);

    engine::Routine GoToPosCoroutine(engine::Vector3 _Destination, std::function<void()> _OnEnded);
    engine::Routine DieCoroutine();
    engine::Routine LaunchSaleCoroutine();

    engine::Ref<FSMManager> m_FSMManager;
    engine::Ref<MainCamera> m_MainCamera;
    engine::Ref<ProgressionView> m_ProgressionView;
    engine::Ref<CircleManager> m_CircleManager;
    engine::Ref<HapticManager> m_HapticManager;
    engine::Ref<SoundManager> m_SoundManager;
    std::vector<std::string> m_BlockOwners;
    engine::Subscription m_PhaseListener;
    engine::Subscription m_UpgradeListener;
    bool m_StatsChecked = false;
};
