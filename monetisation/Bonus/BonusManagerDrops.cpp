// The bonus manager's drops: grind drops and the purchase offers of machines and timed
// bubbles, their placement on the walkable area with the arc animation, the asteroid and
// the space capsule.
#include <algorithm>
#include <cmath>

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Mathf.h"
#include "engine/Quaternion.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "framework/Data/RemoteConfigData.h"
#include "framework/Save/SaveManager.h"
#include "framework/Tunables/DVR.h"
#include "gameplay/missions/GoalStep.h"
#include "gameplay/missions/Level.h"
#include "gameplay/missions/TrackerManager.h"
#include "gameplay/player/MainCamera.h"
#include "gameplay/player/NeedCurrency.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/PlayerStack.h"
#include "gameplay/world/BubbleSpot.h"
#include "monetisation/Ads/AdManager.h"
#include "monetisation/Bonus/Bonus.h"
#include "monetisation/Bonus/BonusCurrencyPack.h"
#include "monetisation/Bonus/BonusData.h"
#include "monetisation/Bonus/BonusManager.h"
#include "monetisation/Bonus/RVBonus_SpaceCapsule.h"

using engine::Vector3;

namespace {
// Turns a heading into a unit vector on the ground plane, measured from +Z towards +X: 0 gives (0,
// 0, 1) and 90 gives (1, 0, 0). Callers multiply it by a distance.
Vector3 HorizontalDirection(float _AngleDegrees) {
    const float rad = _AngleDegrees * engine::Mathf::Deg2Rad;
    return Vector3(std::sin(rad), 0.0f, std::cos(rad));
}
}  // namespace

// Base length for the drop distances, and also the search radius when a landing point is snapped
// to the walkable area. Without a player it falls back to 3.
float BonusManager::LargestBubbleRadius() const {
    const Player* player = m_Player.Get();
    return player ? player->m_BubbleRadiusRange.y : 3.0f;
}

// --- Grind drops --------------------------------------------------------------------------

bool BonusManager::TryDrop(BonusData* _Data, float _Threshold, float _Proba, float _Delay, float _BagPercent,
                           float& _Angle) {
    // The threshold is strict: with 0.5, a bag exactly half full drops nothing.
    if (!_Data || _BagPercent <= _Threshold) return false;
    // The roll must come in under _Proba, so a probability of 0 never drops.
    if (engine::Random::Value() >= _Proba || !_Data->CanAppear()) return false;
    const Player* player = m_Player.Get();
    if (!player) return false;
    // The data's own delay is set before the pickup is created, so it counts even if CreateBonus
    // returns null.
    _Data->SetWaiting(_Delay);
    CreateBonus(_Data, player->GetTransform()->Position(), _Angle, true);
    // The angle is shared by reference and moves only after a drop, so the next pickup of the same
    // grind lands 70 degrees further round instead of on top of this one.
    _Angle += 70.0f;
    return true;
}

// Tries the drops in a fixed order: bag upgrade, golden pair, then purchase offers. CreateBonus
// raises m_IsGlobalWaiting, so testing that flag between the stages stops the later ones once an
// earlier one has dropped something. Within a stage the flag is not tested again, so two pickups
// can fall in one call.
void BonusManager::OnGrindCurrency(IGrindable*) {
    const Player* player = m_Player.Get();
    if (m_IsGlobalWaiting || !player) return;
    float angle = engine::Random::Range(0.0f, 360.0f);
    const float bag = player->GetBagPercent();
    float bagProba = m_BagUpgradeRVBonusProba;
    if (DVR::ADAPTATIVE_LOGIC_BAGUPGRADE_SPAWN())
        if (SaveManager* save = SaveManager::Instance()) {
            const int32_t taken = save->GetRVBagUpgradeTaken();
            // The more bag upgrades were taken, the likelier the next: a base of 0.4 becomes 0.5
            // after one and 0.6 after two or more.
            bagProba += taken >= 2 ? 0.2f : taken == 1 ? 0.1f : 0.0f;
        }
    TryDrop(m_BagUpgradeRVBonus.Get(), m_BagUpgradeRVBonusBagThreshold, bagProba, m_BagUpgradeRVBonusDelay, bag, angle);
    if (m_IsGlobalWaiting) return;
    // One roll decides for the golden pair as a whole, and the split below decides which of the
    // two falls.
    if (bag > m_GoldenRVBonusBagThreshold && engine::Random::Value() < m_GoldenRVBonusProba) {
        BonusData* goldenBag = m_GoldenBagRVBonus.Get();
        BonusData* pickaxe = m_GoldenPickaxeRVBonus.Get();
        // Skips the threshold and probability that TryDrop would test, because both were already
        // passed for the pair. Each bonus still has to be allowed to appear on its own.
        auto drop = [this, &angle](BonusData* _Data) {
            if (!_Data || !_Data->CanAppear() || !m_Player) return;
            _Data->SetWaiting(m_GoldenRVBonusDelay);
            CreateBonus(_Data, m_Player->GetTransform()->Position(), angle, true);
            angle += 70.0f;
        };
        // Half the time both fall, otherwise one or the other with equal chance. With a pair
        // probability of 0.2 that makes 10% for both and 5% for each alone. A chosen bonus that
        // cannot appear is not replaced by the other one.
        if (engine::Random::Value() < 0.5f) {
            drop(goldenBag);
            drop(pickaxe);
        } else if (engine::Random::Value() < 0.5f) {
            drop(goldenBag);
        } else {
            drop(pickaxe);
        }
    }
    if (m_IsGlobalWaiting) return;
    TryDrop(static_cast<BonusData*>(m_BagUpgradeIAPBonus.Get()), m_BagUpgradeIAPBagThreshold,
            m_BagUpgradeIAPBonusProba, m_BagUpgradeIAPBonusDelay, bag, angle);
    TryDrop(static_cast<BonusData*>(m_ToolUpgradeIAPBonus.Get()), m_ToolUpgradeIAPBonusBagThreshold,
            m_ToolUpgradeIAPBonusProba, m_ToolUpgradeIAPBonusDelay, bag, angle);
}

// Unlike the grind drops, this offer does not depend on the bag. Its angle is fixed at 0, so it
// lands on the +Z side of the given position.
void BonusManager::MachineBuildOrCollectedFrom(Vector3 _Position) {
    BonusData* data = m_MachineCapacityIAPBonus.Get();
    if (m_IsGlobalWaiting || !data) return;
    if (engine::Random::Value() >= m_MachineCapacityIAPBonusProba || !data->CanAppear()) return;
    data->SetWaiting(m_MachineCapacityIAPBonusDelay);
    CreateBonus(data, _Position, 0.0f, false);
}

// Same steps as the machine offer, but at 180 degrees, so the pickup lands on the -Z side of the
// bubble.
void BonusManager::OnTimedBubbleNeedsCompleted(Vector3 _Position) {
    BonusData* data = m_NoMoreTimedBubbleIAPBonus.Get();
    if (m_IsGlobalWaiting || !data) return;
    if (engine::Random::Value() >= m_NoMoreTimedBubbleIAPBonusProba || !data->CanAppear()) return;
    data->SetWaiting(m_NoMoreTimedBubbleIAPBonusDelay);
    CreateBonus(data, _Position, 180.0f, false);
}

// Common end of the grind, machine and bubble drops. The global wait starts before the early
// returns, so a call that yields no pickup still holds back the following drops for m_GlobalDelay.
// Callers must have tested m_IsGlobalWaiting themselves, since it is not tested here.
Bonus* BonusManager::CreateBonus(BonusData* _Data, Vector3 _From, float _Angle, bool _FromPlayer) {
    m_IsGlobalWaiting = true;
    m_GlobalRemTime = m_GlobalDelay;
    if (!_Data || !_Data->m_Template) return nullptr;
    const float radius = LargestBubbleRadius();
    const Vector3 direction = HorizontalDirection(_Angle);
    // Drops from a machine or bubble land further out than those from the player: with a radius of
    // 3, about 2.5 against 1.76 units.
    Vector3 target = _FromPlayer && m_Player ? m_Player->GetTransform()->Position() + direction * (radius / 1.7f)
                                             : _From + direction * (radius / 1.2f);
    engine::NavMeshHit hit;
    // If there is no walkable point within the radius, the unsnapped target is kept and the pickup
    // is still created.
    if (engine::NavMesh::SamplePosition(target, hit, radius, engine::NavMesh::AllAreas)) target = hit.position;
    Level* level = SingletonMB<Level>::Instance();
    Bonus* bonus = engine::Instantiate(_Data->m_Template, target, engine::Quaternion::Identity(),
                                       level ? level->GetTransform() : nullptr);
    if (!bonus) return nullptr;
    m_Bonuses.emplace_back(bonus);
    // The pickup stays passive during its flight; DropAnimation lifts this when it lands.
    bonus->SetPassive(true);
    StartRoutine(DropAnimation(bonus, _From, target));
    return bonus;
}

// The arguments are taken by value because the routine outlives the call that starts it. The
// reference is resolved again each frame, as the pickup can disappear while the routine is
// suspended, and the routine then simply ends.
engine::Routine BonusManager::DropAnimation(engine::Ref<Bonus> _Bonus, Vector3 _From, Vector3 _To) {
    float t = 0.0f;
    while (true) {
        Bonus* bonus = _Bonus.Get();
        if (!bonus) co_return;
        // The last step usually takes t past 1. Clamping it, and testing for the end only after
        // the position is set, makes the final frame use exactly k = 1. The pickup then rests on
        // _To only if the curve is 0 at its end.
        const float k = engine::Mathf::Clamp01(t);
        const Vector3 position = Vector3::Lerp(_From, _To, k) + Vector3::Up() * (m_AnimHeight * m_AnimCurve.Evaluate(k));
        bonus->GetTransform()->SetPosition(position);
        if (t >= 1.0f) break;
        t += engine::Time::DeltaTime();
        co_await engine::NextFrame();
    }
    if (Bonus* bonus = _Bonus.Get()) bonus->SetPassive(false);
}

// --- Asteroid -----------------------------------------------------------------------------

void BonusManager::UpdateAsteroid() {
    if (!m_BonusCurrencyPackEnabled) return;
    AdManager* ads = AdManager::Instance();
    // Returning before the subtraction freezes the countdown while the daily limit is reached.
    if (ads && ads->IsDailyRVLimitReached()) return;
    m_CurrencyPackDelay -= engine::Time::DeltaTime();
    // Without an available video the countdown keeps running below zero, so an overdue asteroid
    // comes on the first update in which a video is available.
    if (m_CurrencyPackDelay > 0.0f || !m_IsRVAvailable) return;
    float multiplier = 1.0f;
    if (SaveManager* save = SaveManager::Instance()) multiplier = save->GetAsteroidFrequencyMultiplier();
    // The timer is set again before the spawn, so an attempt that finds no currency to offer also
    // waits the full delay.
    m_CurrencyPackDelay = m_BonusCurrencyPackDelay * multiplier;
    SpawnAsteroid();
}

// Offers a currency the player can use now: one that a revived bubble still needs and that has a
// chest. The chest's reward, scaled by level progression, sets the amount.
void BonusManager::SpawnAsteroid() {
    std::vector<CurrencyData*> candidates;
    for (const engine::Ref<BubbleSpot>& ref : m_BubbleSpots) {
        const BubbleSpot* spot = ref.Get();
        if (!spot || !spot->IsRevived()) continue;
        const std::vector<NeedCurrency::Need>* needs = spot->GetNextNeeds();
        if (!needs) continue;
        for (const NeedCurrency::Need& need : *needs) {
            CurrencyData* data = need.m_Data.Get();
            if (!data || need.IsValidated() || !data->m_HasChest) continue;
            // Each currency is listed once, so one needed by five bubbles is no likelier to be
            // picked than one needed by a single bubble.
            if (std::find(candidates.begin(), candidates.end(), data) == candidates.end()) candidates.push_back(data);
        }
    }
    if (candidates.empty() || !m_BonusCurrencyPack) return;
    // Safe to index only because the empty list was handled above and the integer Range leaves out
    // its upper bound.
    CurrencyData* data = candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(candidates.size())))];
    const Level* level = SingletonMB<Level>::Instance();
    const float progression = level ? level->GetProgression() : 0.0f;
    // Scales with progression, then rounds up to a multiple of 10: a chest reward of 25 at
    // progression 0.5 gives 37.5, so 40.
    const auto reward =
        static_cast<int32_t>(10.0f * std::ceil((1.0f + progression) * static_cast<float>(data->GetChestReward()) / 10.0f));
    // The same placement name goes to the asteroid and to the tracker; keep them identical so that
    // the suggestion matches the video.
    const std::string placement = "Asteroid_" + data->m_SaveKey;
    MainCamera* camera = MainCamera::Instance();
    BonusCurrencyPack* asteroid = engine::Instantiate(m_BonusCurrencyPack);
    if (!asteroid) return;
    asteroid->Play(placement, data, reward, camera ? camera->GetTransform() : nullptr);
    if (TrackerManager* tracker = TrackerManager::Instance()) tracker->SuggestRV(placement);
}

// --- Space capsule ------------------------------------------------------------------------

// The goal is chosen before the capsule is placed, and a failed try (no goal, nothing to
// offer, no walkable point) waits the whole cooldown like a capsule that was taken: it does
// not retry every frame and does not hold the grind drops back.
void BonusManager::UpdateSpaceCapsule() {
    Data::RemoteConfigData* remote = Data::RemoteConfigData::Instance();
    if (!remote) return;
    const Data::SpaceCapsuleRemoteConfig& config = remote->SpaceCapsuleRemoteConfig();
    // These tests come before the clock, so the cooldown does not advance during the minimum play
    // time or while a capsule is out.
    if (!config.enabled || m_playTime < config.minimumPlayTime || m_spaceCapsule) return;
    m_timeSinceLastSpaceCapsule += engine::Time::DeltaTime();
    // The first capsule skips the cooldown, which is configured in minutes: 5 means 300 seconds on
    // the clock.
    if (!m_firstSpaceCapsule && m_timeSinceLastSpaceCapsule < config.cooldown * 60.0f) return;
    RVBonusData_SpaceCapsule* data = m_SpaceCapsuleBonus.Get();
    Player* player = m_Player.Get();
    if (!data || !data->m_Template || !player) return;

    engine::Ref<CurrencyData> currency;
    int32_t amount = 0;
    const bool hasGoal = ChooseSpaceCapsuleGoal(currency, amount);
    const Vector3 target =
        player->GetTransform()->Position() + HorizontalDirection(engine::Random::Range(0.0f, 360.0f)) * config.distance;
    engine::NavMeshHit hit;
    // The walkable point is searched only when there is a goal, so hit may be read only if placed
    // is true.
    const bool placed =
        hasGoal && engine::NavMesh::SamplePosition(target, hit, LargestBubbleRadius(), engine::NavMesh::AllAreas);
    if (!placed) {
        if (hasGoal) engine::Debug::Log("No walkable point for the space capsule, trying again after the cooldown");
        m_timeSinceLastSpaceCapsule = 0.0f;
        m_firstSpaceCapsule = false;
        return;
    }
    // The capsule does not go through CreateBonus, so it has to start the global wait itself.
    m_IsGlobalWaiting = true;
    m_GlobalRemTime = m_GlobalDelay;
    Level* level = SingletonMB<Level>::Instance();
    Bonus* bonus = engine::Instantiate(data->m_Template, hit.position, engine::Quaternion::Identity(),
                                       level ? level->GetTransform() : nullptr);
    auto* capsule = dynamic_cast<RVBonus_SpaceCapsule*>(bonus);
    if (!capsule) {
        // An instance of the wrong type is not kept in any list, so it is destroyed here before
        // the cooldown restarts.
        if (bonus) engine::Object::Destroy(bonus->GetGameObject());
        m_timeSinceLastSpaceCapsule = 0.0f;
        m_firstSpaceCapsule = false;
        return;
    }
    m_Bonuses.emplace_back(capsule);
    m_spaceCapsule = capsule;
    engine::Debug::Log("Space capsule spawned!");
    // Subscribed before Init, so that an end raised during Init would also be heard.
    m_CapsuleOver = capsule->Over.Subscribe([this] { OnSpaceCapsuleOver(); });
    capsule->Init(currency.Get(), amount);
    // The clock is not reset here but in OnSpaceCapsuleOver, so the cooldown runs from the end of
    // a capsule and not from its arrival.
    m_firstSpaceCapsule = false;
}

// Picks the goal first, then a currency and an amount from it. The current goal is preferred if it
// still lacks something; otherwise the nearest earlier goal of a usable kind serves. The outputs
// count only when this returns true, as they may already be written when the amount rounds to 0.
bool BonusManager::ChooseSpaceCapsuleGoal(engine::Ref<CurrencyData>& _Currency, int32_t& _Amount) {
    Level* level = SingletonMB<Level>::Instance();
    Data::RemoteConfigData* remote = Data::RemoteConfigData::Instance();
    const PlayerStack* stack = m_Player ? m_Player->m_Stack.Get() : nullptr;
    if (!level || !remote) return false;
    const float share = remote->SpaceCapsuleRemoteConfig().offeredResourcePercentage;
    // Without a stack everything counts as 0 held, so each open need looks unmet.
    auto held = [stack](const CurrencyData* _Data) { return stack ? stack->GetCurrencyCount(_Data) : 0; };

    auto qualifiesNow = [&held](GoalStep* _Step) {
        if (auto* pay = dynamic_cast<GoalStep_NeedResources*>(_Step)) {
            const NeedCurrency* need = pay->GetNeedCurrency();
            if (!need || need->m_Needs.empty() || need->IsValidated()) return false;
            return std::any_of(need->m_Needs.begin(), need->m_Needs.end(), [&held](const NeedCurrency::Need& _N) {
                // A need the player can already cover does not count: with 20 remaining, holding
                // 19 qualifies and holding 20 does not.
                return held(_N.m_Data.Get()) < _N.GetRemCount();
            });
        }
        if (auto* collect = dynamic_cast<GoalStep_Collect*>(_Step)) return collect->GetCurrencyData() && collect->GetAmount() > 0;
        return false;
    };
    // Looser test for fallback goals: only the kind of step matters, so goals already completed
    // pass too.
    auto usable = [](GoalStep* _Step) {
        if (auto* pay = dynamic_cast<GoalStep_NeedResources*>(_Step)) return pay->GetNeedCurrency() != nullptr;
        return dynamic_cast<GoalStep_Collect*>(_Step) != nullptr;
    };

    GoalStep* current = level->GetCurrentGoal();
    GoalStep* goal = nullptr;
    bool chooseRemaining = false;
    if (current && qualifiesNow(current)) {
        goal = current;
        chooseRemaining = true;
    } else {
        const int32_t index = current ? level->GetGoalIndex(current) : -1;
        // The first goal has no earlier one to fall back on, so it is taken itself even though it
        // did not qualify.
        if (index == 0) {
            if (usable(current)) goal = current;
        } else {
            // Walks backwards and stops at the first usable step. Without a current goal the index
            // is -1, the loop does not run and no goal is found.
            for (int32_t i = index - 1; i >= 0 && !goal; --i) {
                GoalStep* step = level->m_GoalSteps[static_cast<size_t>(i)].Get();
                if (step && usable(step)) goal = step;
            }
        }
    }
    if (!goal) {
        engine::Debug::Log("No goal found for space capsule, or no needed resources found");
        return false;
    }
    engine::Debug::Log("Found goal for space capsule: " + goal->GetGameObject()->Name());
    if (auto* collect = dynamic_cast<GoalStep_Collect*>(goal)) {
        engine::Debug::Log("Collect goal found for space capsule, selecting the resource of the goal");
        _Currency = collect->GetCurrencyData();
        // The share is a plain factor: 0.3 of 50 gives 15. A small amount can round to 0, which
        // counts as failure.
        _Amount = engine::Mathf::RoundToInt(share * static_cast<float>(collect->GetAmount()));
        return _Currency && _Amount > 0;
    }
    auto* pay = dynamic_cast<GoalStep_NeedResources*>(goal);
    const NeedCurrency* need = pay ? pay->GetNeedCurrency() : nullptr;
    engine::Debug::Log(std::string("Need resources goal found for space capsule, selecting a random resource. "
                                   "Choose remaining: ") +
                       (chooseRemaining ? "True" : "False"));
    if (!need) return false;
    std::vector<std::pair<CurrencyData*, int32_t>> candidates;
    for (const NeedCurrency::Need& entry : need->m_Needs) {
        const int32_t required = entry.GetRemCount() > 0 ? entry.GetRemCount() : entry.GetTotalCount();
        if (!entry.m_Data || (chooseRemaining && required <= held(entry.m_Data.Get()))) continue;
        // The current goal offers a share of what remains, an earlier one of its full total. With
        // 20 of 50 remaining and a share of 0.5, that is 10 or 25. What the player holds is not
        // subtracted; it only filters the candidates.
        candidates.emplace_back(entry.m_Data.Get(), chooseRemaining ? required : entry.GetTotalCount());
    }
    if (candidates.empty()) {
        engine::Debug::Log("No goal found for space capsule, or no needed resources found");
        return false;
    }
    const auto& picked =
        candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(candidates.size())))];
    _Currency = picked.first;
    _Amount = engine::Mathf::RoundToInt(share * static_cast<float>(picked.second));
    return _Amount > 0;
}

// Clearing the reference lets UpdateSpaceCapsule run its clock again, and the reset makes the next
// capsule wait a full cooldown from this moment.
void BonusManager::OnSpaceCapsuleOver() {
    m_CapsuleOver.Unsubscribe();
    m_spaceCapsule = nullptr;
    m_timeSinceLastSpaceCapsule = 0.0f;
}
