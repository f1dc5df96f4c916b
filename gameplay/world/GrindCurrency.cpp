/*
 * Lets the player break a resource node down through a row of stages, scatters items as stages
 * fall and restores the node after a delay. GrindHit counts hits on the current stage, and when
 * there are enough it pays the reward and shows the next stage; the last stage is the exhausted
 * look and takes no hits. Each counted hit also restarts the respawn clock, which Update watches
 * until Respawn returns the node to its first stage. Pulses and item jumps run as routines beside
 * this, while OnRevived decides whether the node accepts hits at all.
 */
#include "gameplay/world/GrindCurrency.h"

#include <string>

#include "engine/Debug.h"
#include "engine/Instantiate.h"
#include "engine/Mathf.h"
#include "engine/Quaternion.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/TypeRegistration.h"
#include "engine/navigation/NavMesh.h"
#include "framework/Save/SaveManager.h"
#include "gameplay/missions/Level.h"
#include "gameplay/player/Currency.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/Player.h"
#include "gameplay/world/GrindableManager.h"
#include "gameplay/world/Revivable.h"
#include "monetisation/Bonus/BonusData.h"
#include "monetisation/Bonus/PermaBonusData.h"
#include "monetisation/Bonus/BonusManager.h"

OUTPOST_REGISTER_COMPONENT(GrindCurrency)

using engine::Mathf;
using engine::Vector3;

namespace {
// Compared with the key of an activated bonus in OnPermaBonusActivated.
constexpr const char* c_RespawnBonusKey = "PermaBonus_ResourceRespawnTime";
}  // namespace

// ---------------------------------------------------------------------------------------
// Stages

void GrindCurrency::GrindStep::Init() {
    m_ReviveTransfos = Transformation::TransformationsOf(m_ReviveTransfosContainer);
    m_DeadTransfos = Transformation::TransformationsOf(m_DeadTransfosContainer);
    // The authored scale is kept because SetScale works from it.
    if (engine::GameObject* model = m_Model.Get()) m_ModelScale = model->GetTransform()->LocalScale();
}

// Both sets are stopped before one is played, so a dying and a reviving animation never pull on
// the same stage together.
void GrindCurrency::GrindStep::Revive(bool _Revive, bool _Immediate) {
    if (_Revive) {
        Transformation::StopAll(m_DeadTransfos);
        Transformation::StopAll(m_ReviveTransfos);
        Transformation::PlayAll(m_ReviveTransfos, _Immediate);
    } else {
        Transformation::StopAll(m_ReviveTransfos);
        Transformation::StopAll(m_DeadTransfos);
        Transformation::PlayAll(m_DeadTransfos, _Immediate);
    }
}

void GrindCurrency::GrindStep::SetScale(float _Factor) {
    // Scales from the stored size, not the current one, so repeated or overlapping pulses can't
    // make the model grow step by step.
    if (engine::GameObject* model = m_Model.Get()) model->GetTransform()->SetLocalScale(m_ModelScale * _Factor);
}

void GrindCurrency::GrindStep::ResetScale() { SetScale(1.0f); }

void GrindCurrency::GrindStep::Show(bool _Shown) {
    if (engine::GameObject* container = m_Container.Get()) container->SetActive(_Shown);
}

// ---------------------------------------------------------------------------------------
// Life cycle

void GrindCurrency::Awake() {
    if (Player* player = Player::Instance()) m_PlayerTr = player->GetTransform();
    m_Level = Level::Instance();
    m_GrindableManager = GrindableManager::Instance();
    m_BonusManager = BonusManager::Instance();
    m_SaveManager = SaveManager::Instance();
    // Needs m_SaveManager, which is why the managers are fetched first.
    m_RuntimeRespawnDelay = m_RespawnDelay * RespawnMultiplier();
    if (m_Steps.empty())
        engine::Debug::LogError("[GrindCurrency] " + GetGameObject()->Name() + " has no stage: it can never be ground");
    // The stages must be initialised before the revival subscription below, since Revive plays the
    // lists that Init fills.
    for (GrindStep& step : m_Steps) step.Init();
    if (GrindableManager* manager = m_GrindableManager.Get()) manager->RegisterGrindCurrency(this);
    if (BonusManager* bonus = m_BonusManager.Get())
        m_PermaBonusListener = bonus->onPermaBonusActivated.Subscribe([this](const PermaBonusData* _Data) { OnPermaBonusActivated(_Data); });
    if (Revivable* revivable = m_Revivable.Get())
        m_RevivedListener = revivable->onRevived.Subscribe([this](bool _Revive, bool _Immediate) { OnRevived(_Revive, _Immediate); });
}

void GrindCurrency::OnDestroy() {
    m_RevivedListener.Unsubscribe();
    m_PermaBonusListener.Unsubscribe();
}

float GrindCurrency::RespawnMultiplier() {
    SaveManager* save = m_SaveManager ? m_SaveManager.Get() : SaveManager::Instance();
    return save ? save->GetResourceRespawnTimeMultiplier() : 1.0f;
}

void GrindCurrency::OnPermaBonusActivated(const PermaBonusData* _Data) {
    // Update compares against this value, so a wait already under way is shortened too: with a 60
    // s delay and a multiplier of 0.5, a node hit 40 s ago is due on the next check.
    if (_Data && _Data->m_BonusKey == c_RespawnBonusKey) m_RuntimeRespawnDelay = m_RespawnDelay * RespawnMultiplier();
}

void GrindCurrency::OnRevived(bool _Revive, bool _Immediate) {
    // Gates hits through CanBeGrinded. The respawn clock ignores it, so a dead node still returns
    // to its first stage.
    m_IsActive = _Revive;
    if (m_StepIndex >= 0 && m_StepIndex < static_cast<int32_t>(m_Steps.size()))
        m_Steps[static_cast<size_t>(m_StepIndex)].Revive(_Revive, _Immediate);
}

void GrindCurrency::Update() {
    if (!m_IsRespawning) return;
    // The wait runs from the latest counted hit.
    if (engine::Time::GameTime() - m_RespawnTime <= m_RuntimeRespawnDelay) return;
    // The player may not have existed during Awake, so the lookup is repeated until it succeeds.
    // With no player at all the distance check is skipped.
    if (!m_PlayerTr)
        if (Player* player = Player::Instance()) m_PlayerTr = player->GetTransform();
    if (engine::Transform* player = m_PlayerTr.Get()) {
        Vector3 delta = player->Position() - GetTransform()->Position();
        // Height is ignored, so the radius is measured on the ground. While the player is inside
        // it the respawn is postponed, not cancelled, which keeps the returning blocker from
        // appearing around them.
        delta.y = 0.0f;
        if (delta.Magnitude() <= m_RespawnSafeRadius) return;
    }
    Respawn();
}

// Also runs for a node that was only partly ground, because one counted hit is enough to start the
// clock. Whatever stage is showing is hidden and its hits are forgotten.
void GrindCurrency::Respawn() {
    m_IsRespawning = false;
    if (m_Steps.empty()) return;
    if (m_StepIndex >= 0 && m_StepIndex < static_cast<int32_t>(m_Steps.size()))
        m_Steps[static_cast<size_t>(m_StepIndex)].Show(false);
    m_StepIndex = 0;
    m_HitCount = 0;
    // GrindHit switched the blocker off on reaching the last stage.
    if (engine::NavMeshObstacle* blocker = m_Blocker.Get()) blocker->SetEnabled(true);
    GrindStep& first = m_Steps.front();
    first.Show(true);
    Revivable* revivable = m_Revivable.Get();
    if (revivable && (revivable->IsRevived() || revivable->IsTemporaryRevived())) {
        // Snaps to the dead look first, so the revival that follows animates from a known start.
        first.Revive(false, true);
        first.Revive(true, false);
    } else {
        first.Revive(false, true);
    }
}

// ---------------------------------------------------------------------------------------
// Hits

Vector3 GrindCurrency::GetTriggerPosition() {
    if (engine::Collider* trigger = m_Trigger.Get()) return trigger->GetBounds().center;
    return GetTransform()->Position();
}

bool GrindCurrency::CanBeGrinded() {
    // With three stages, indexes 0 and 1 can be hit and index 2 can't. This also guarantees
    // GrindHit a next stage to move to.
    return m_IsActive && m_StepIndex < static_cast<int32_t>(m_Steps.size()) - 1;
}

// Spreads _GrindCount over the stages as a discount on the hits they need. Every stage loses the
// quotient, and the last few lose one more to use up the remainder. With 4 stages and a count of
// 6, each loses 1 and indexes 2 and 3 lose 2, so a stage of 3 hits needs 2 at index 1 and 1 at
// index 2. The result never drops below 1, and a count below 0 is taken as 0.
int32_t GrindCurrency::ComputeHitCount(int32_t _GrindCount) const {
    const int32_t n = static_cast<int32_t>(m_Steps.size());
    if (n == 0 || m_StepIndex < 0 || m_StepIndex >= n) return 1;
    const int32_t g = Mathf::Max(_GrindCount, 0);
    const int32_t q = g / n;
    const int32_t r = g % n;
    int32_t needed = m_Steps[static_cast<size_t>(m_StepIndex)].m_HitCount - q;
    if (r >= n - m_StepIndex) needed -= 1;
    return Mathf::Max(needed, 1);
}

void GrindCurrency::SpawnHitFX() {
    if (m_GrindHitFX) engine::Instantiate(m_GrindHitFX.Get(), GetTransform()->Position(), engine::Quaternion::Identity());
}

// Returns true when the hit finishes a stage, and false when it merely counts or is refused.
bool GrindCurrency::GrindHit(Vector3 _From, int32_t _GrindCount, int32_t _MinReward, bool _SpawnReward) {
    (void)_From;
    // Callers ask CanBeGrinded first; a hit on an inactive or exhausted node counts nothing.
    if (!CanBeGrinded()) return false;
    ++m_HitCount;
    // The multiplier is reread at the first hit of a cycle; later hits move just the start time,
    // so steady grinding keeps pushing the respawn back.
    if (!m_IsRespawning) m_RuntimeRespawnDelay = m_RespawnDelay * RespawnMultiplier();
    m_IsRespawning = true;
    m_RespawnTime = engine::Time::GameTime();
    SpawnHitFX();
    if (m_HitCount < ComputeHitCount(_GrindCount)) {
        StartPulse(m_StepIndex);
        return false;
    }

    GrindStep& done = m_Steps[static_cast<size_t>(m_StepIndex)];
    // _MinReward raises a poor stage but never lowers a rich one: a reward of 2 with a minimum of
    // 3 gives 3. Without _SpawnReward the stage still advances.
    if (_SpawnReward) GiveReward(Mathf::Max(done.m_Reward, _MinReward));
    // A pulse may have left the model at an in-between size, which would show when the stage
    // returns.
    done.ResetScale();
    done.Show(false);
    ++m_StepIndex;
    GrindStep& next = m_Steps[static_cast<size_t>(m_StepIndex)];
    next.Show(true);
    next.ResetScale();
    next.Revive(true, true);
    m_HitCount = 0;
    if (m_StepIndex == static_cast<int32_t>(m_Steps.size()) - 1) {
        // The exhausted node no longer blocks navigation. It gets no pulse either.
        if (engine::NavMeshObstacle* blocker = m_Blocker.Get()) blocker->SetEnabled(false);
        return true;
    }
    StartPulse(m_StepIndex);
    return true;
}

// Plays the effects of a hit without counting it, so neither the stage nor the respawn clock
// changes.
void GrindCurrency::GrindHitPassive(Vector3 _From) {
    (void)_From;
    SpawnHitFX();
    StartPulse(m_StepIndex);
}

// ---------------------------------------------------------------------------------------
// Pulse and reward

void GrindCurrency::StartPulse(int32_t _StepIndex) {
    if (_StepIndex < 0 || _StepIndex >= static_cast<int32_t>(m_Steps.size())) return;
    StartRoutine(PulseRoutine(_StepIndex));
}

engine::Routine GrindCurrency::PulseRoutine(int32_t _StepIndex) {
    float t = 0.0f;
    while (true) {
        // A duration of 0 or less jumps straight to the end instead of dividing by zero.
        t = m_PulseDuration > 0.0f ? t + engine::Time::DeltaTime() / m_PulseDuration : 1.0f;
        if (_StepIndex >= static_cast<int32_t>(m_Steps.size())) co_return;
        // The stage is looked up by index each frame, so no reference is held across the wait.
        GrindStep& step = m_Steps[static_cast<size_t>(_StepIndex)];
        if (!step.m_Model) co_return;
        // With a factor of 1.2 and a curve value of 0.5 the scale is 1.1. The model ends at its
        // authored size if the curve ends at 0.
        step.SetScale(1.0f + (m_PulseFactor - 1.0f) * Mathf::Clamp01(m_PulseCurve.Evaluate(t)));
        if (t >= 1.0f) co_return;
        co_await engine::NextFrame();
    }
}

Vector3 GrindCurrency::SnapToNavMesh(Vector3 _Point) const {
    engine::NavMeshHit hit;
    if (engine::NavMesh::SamplePosition(_Point, hit, c_NavMeshSnapDistance, engine::NavMesh::AllAreas)) return hit.position;
    // With no mesh within reach the point is used unchanged.
    return _Point;
}

void GrindCurrency::GiveReward(int32_t _Reward) {
    // Also keeps the division for the angle step below away from zero.
    if (_Reward <= 0) return;
    CurrencyData* data = m_CurrencyData.Get();
    if (!data || !data->m_Prefab) {
        engine::Debug::LogError("[GrindCurrency] " + GetGameObject()->Name() + " has no resource item to scatter");
        return;
    }
    float angle = engine::Random::Range(0.0f, 360.0f);
    // Items are spread evenly around a random starting angle: 4 items land 90 degrees apart, each
    // at its own random distance within the radius range.
    const float step = 360.0f / static_cast<float>(_Reward);
    engine::Transform* parent = m_Level ? m_Level->GetTransform() : nullptr;
    const Vector3 origin = m_RewardSpot ? m_RewardSpot->Position() : GetTransform()->Position();
    const Vector3 from = SnapToNavMesh(origin);
    for (int32_t i = 0; i < _Reward; ++i, angle += step) {
        Currency* item = engine::Instantiate(data->m_Prefab, GetTransform()->Position(), GetTransform()->Rotation(), parent);
        if (!item) continue;
        item->SetTimeout(c_RewardTimeout);
        // Can't be picked up in flight; JumpRoutine turns this back on after landing.
        item->SetInteractable(false);
        Vector3 dir = engine::Quaternion::AngleAxis(angle, Vector3::Up()) * Vector3::Forward();
        Vector3 to = SnapToNavMesh(origin + dir * engine::Random::Range(m_RewardJumpRadiusRange.x, m_RewardJumpRadiusRange.y));
        StartRoutine(JumpRoutine(item, from, to));
        onRewardSpawned.Invoke(item);
    }
}

// The item can be collected or destroyed during the jump, so it is held by Ref and fetched again
// after each wait. In either case the routine stops without touching it.
engine::Routine GrindCurrency::JumpRoutine(engine::Ref<Currency> _Item, Vector3 _From, Vector3 _To) {
    float t = 0.0f;
    while (true) {
        t = m_RewardJumpDuration > 0.0f ? t + engine::Time::DeltaTime() / m_RewardJumpDuration : 1.0f;
        float b = m_RewardJumpCurve.Evaluate(t);
        Currency* item = _Item.Get();
        if (!item || item->IsCollected()) co_return;
        // Moves along the straight line from start to landing point, with the curve adding height
        // on top.
        item->GetTransform()->SetPosition(Vector3::Lerp(_From, _To, t) + Vector3::Up() * (m_RewardJumpHeight * Mathf::Clamp01(b)));
        if (t >= 1.0f) break;
        co_await engine::NextFrame();
    }
    co_await engine::WaitForSeconds(m_RewardWaitingDuration);
    // Checked once more, because the item may have gone during the wait after landing.
    if (Currency* item = _Item.Get(); item && !item->IsCollected()) item->SetInteractable(true);
}

// Covers the tuning values; stage index, hit count and respawn clock are not visited.
void GrindCurrency::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_Revivable", m_Revivable);
    _Visitor.Field("m_CurrencyData", m_CurrencyData);
    _Visitor.Field("m_Trigger", m_Trigger);
    _Visitor.Field("m_GrindHitFX", m_GrindHitFX);
    _Visitor.Field("m_Blocker", m_Blocker);
    _Visitor.Field("m_RewardSpot", m_RewardSpot);
    _Visitor.Field("m_Steps", m_Steps);
    _Visitor.Field("m_RespawnDelay", m_RespawnDelay);
    _Visitor.Field("m_RespawnSafeRadius", m_RespawnSafeRadius);
    _Visitor.Field("m_PulseDuration", m_PulseDuration);
    _Visitor.Field("m_PulseFactor", m_PulseFactor);
    _Visitor.Field("m_PulseCurve", m_PulseCurve);
    _Visitor.Field("m_RewardJumpDuration", m_RewardJumpDuration);
    _Visitor.Field("m_RewardWaitingDuration", m_RewardWaitingDuration);
    _Visitor.Field("m_RewardJumpRadiusRange", m_RewardJumpRadiusRange);
    _Visitor.Field("m_RewardJumpHeight", m_RewardJumpHeight);
    _Visitor.Field("m_RewardJumpCurve", m_RewardJumpCurve);
}
