/*
 * Moves resource nodes from a waiting list, m_AllCurrencies, to lists per resource,
 * m_GrindCurrencyList, once a path joins them to the HUB. Activation, revivals and repairs set one
 * pending request; Update counts it down and runs CheckReachability. FindNearestCurrency and
 * IsGrindableAvailable read the per-resource lists alone, so a node is unknown to them until a
 * check has moved it. A request made before activation stays pending, because Update does nothing
 * while m_IsActive is false.
 */
#include "gameplay/world/GrindableManager.h"

#include <algorithm>

#include "engine/Time.h"
#include "engine/TypeRegistration.h"
#include "engine/navigation/NavMesh.h"
#include "framework/Flow/FSMManager.h"
#include "gameplay/world/GrindCurrency.h"
#include "gameplay/world/HUB.h"
#include "gameplay/world/Revivable.h"
#include "gameplay/world/Revivable_Repairable.h"

OUTPOST_REGISTER_COMPONENT(GrindableManager)

using engine::Vector3;

void GrindableManager::Awake() {
    m_PhaseListener = FSMManager::onGamePhaseChanged.Subscribe(
        [this](GamePhase _Old, GamePhase _New) { OnGamePhaseChanged(_Old, _New); });
}

void GrindableManager::OnDestroy() {
    m_PhaseListener.Unsubscribe();
    m_Listeners.clear();
}

void GrindableManager::OnGamePhaseChanged(GamePhase _Old, GamePhase _New) {
    // Both ways out of LOADING activate the manager; a later step from START_TRANSITION to GAME
    // does not, so the lists are not cleared a second time.
    if (_Old == GamePhase::LOADING && (_New == GamePhase::START_TRANSITION || _New == GamePhase::GAME)) Activate();
}

void GrindableManager::Activate() {
    m_Hub = HUB::Instance();
    if (!m_Hub) {
        m_IsActive = false;
        return;
    }
    m_IsActive = true;
    // Nodes that registered during loading sit in m_AllCurrencies, which is left alone here so
    // that the first check finds them.
    m_GrindCurrencyList.clear();
    m_Path = engine::NavMeshPath();
    NeedToComputePath();
}

void GrindableManager::RegisterGrindCurrency(GrindCurrency* _Currency) {
    if (!_Currency) return;
    // Registering does not request a check; the node waits for the next one. A node without a
    // Revivable is stored too, but CheckReachability keeps it waiting.
    m_AllCurrencies.emplace_back(_Currency);
    if (Revivable* revivable = _Currency->GetRevivable())
        m_Listeners.push_back(
            revivable->onRevived.Subscribe([this](bool _Revive, bool _Immediate) { OnRevived(_Revive, _Immediate); }));
}

void GrindableManager::RegisterRevivableRepairable(Revivable_Repairable* _Repairable) {
    if (_Repairable) RegisterRevivableRepairable(_Repairable, _Repairable->onRepaired);
}

void GrindableManager::RegisterRevivableRepairable(engine::Behaviour* _Repairable, engine::Event<>& _OnRepaired) {
    if (!_Repairable) return;
    m_AllRepairable.emplace_back(_Repairable);
    m_Listeners.push_back(_OnRepaired.Subscribe([this] { NeedToComputePath(); }));
}

void GrindableManager::OnRevived(bool, bool) { NeedToComputePath(); }

void GrindableManager::NeedToComputePath() {
    m_MustComputePath = true;
    // Requests close together end in one check: with calls at 0 s and 0.3 s, it runs at about 0.8
    // s.
    m_MustComputeDelay = c_RemainingTime;
}

void GrindableManager::Update() {
    if (!m_IsActive || !m_MustComputePath) return;
    m_MustComputeDelay -= engine::Time::DeltaTime();
    if (m_MustComputeDelay > 0.0f) return;
    m_MustComputePath = false;
    CheckReachability();
}

void GrindableManager::CheckReachability() {
    ++m_CheckCount;
    HUB* hub = m_Hub.Get();
    if (!hub) return;
    const Vector3 from = hub->GetTransform()->Position();
    // Nodes that fail are carried over to the next check. A node that passes leaves the waiting
    // list, so it is neither listed twice nor tested again.
    std::vector<engine::Ref<GrindCurrency>> remaining;
    for (const engine::Ref<GrindCurrency>& ref : m_AllCurrencies) {
        GrindCurrency* node = ref.Get();
        if (!node) continue;  // destroyed: dropped
        Revivable* revivable = node->GetRevivable();
        if (revivable && revivable->IsRevived() && HasPathTo(from, node->GetTransform()->Position())) {
            m_GrindCurrencyList[node->GetCurrencyData()].push_back(ref);
            continue;
        }
        remaining.push_back(ref);
    }
    m_AllCurrencies = std::move(remaining);
}

bool GrindableManager::HasPathTo(Vector3 _From, Vector3 _To) {
    engine::NavMeshHit hit;
    // The start falls back to its raw position when no walkable area is near, while the target
    // fails. The start is copied out of hit before the second sampling reuses it.
    Vector3 from = engine::NavMesh::SamplePosition(_From, hit, c_NavMeshSnapDistance, engine::NavMesh::AllAreas) ? hit.position : _From;
    if (!engine::NavMesh::SamplePosition(_To, hit, c_NavMeshSnapDistance, engine::NavMesh::AllAreas)) return false;
    Vector3 to = hit.position;
    if (!engine::NavMesh::CalculatePath(from, to, engine::NavMesh::AllAreas, m_Path)) return false;
    return m_Path.Status() == engine::NavMeshPathStatus::PathComplete;
}

GrindCurrency* GrindableManager::FindNearestCurrency(const CurrencyData* _Type, Vector3 _Position) {
    if (!m_IsActive) return nullptr;
    auto it = m_GrindCurrencyList.find(_Type);
    if (it == m_GrindCurrencyList.end()) return nullptr;
    GrindCurrency* best = nullptr;
    float bestDistance = 0.0f;
    for (const engine::Ref<GrindCurrency>& ref : it->second) {
        GrindCurrency* node = ref.Get();
        // Reachability was settled earlier, but nodes can be destroyed or exhausted since, so both
        // are tested at each search. On equal distances the node listed first wins.
        if (!node || !node->CanBeGrinded()) continue;
        float distance = Vector3::Distance(node->GetTransform()->Position(), _Position);
        if (!best || distance < bestDistance) {
            best = node;
            bestDistance = distance;
        }
    }
    return best;
}

bool GrindableManager::IsGrindableAvailable(const CurrencyData* _Data) const {
    if (!m_IsActive) return false;
    auto it = m_GrindCurrencyList.find(_Data);
    // CanBeGrinded is not asked here, so a true answer can go together with a null from
    // FindNearestCurrency.
    return it != m_GrindCurrencyList.end() && !it->second.empty();
}
