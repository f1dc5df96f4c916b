#pragma once

#include <map>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"
#include "engine/navigation/NavMeshPath.h"
#include "framework/Flow/GamePhase.h"
#include "framework/Singleton/SingletonMB.h"

class CurrencyData;
class GrindCurrency;
class HUB;
class Revivable_Repairable;

// Which resource nodes the HUB's workers can walk to from the HUB. Nodes register at their
// creation; shortly after an element is revived or un-revived, or a repairable (bridge,
// barricade) is repaired, the manager checks again which nodes revived for good are
// reached from the HUB by a complete path over the walkable area. A node found reachable
// stays so. Inactive until the level is ready, and for good on a planet without a HUB.
class GrindableManager : public SingletonMB<GrindableManager> {
public:
    // Seconds between the last request and the check.
    static constexpr float c_RemainingTime = 0.5f;
    // How far from a point the walkable area is looked for.
    static constexpr float c_NavMeshSnapDistance = 10.0f;

    // Run time.
    std::map<const CurrencyData*, std::vector<engine::Ref<GrindCurrency>>> m_GrindCurrencyList;
    std::vector<engine::Ref<GrindCurrency>> m_AllCurrencies;
    std::vector<engine::Ref<engine::Behaviour>> m_AllRepairable;
    bool m_MustComputePath = false;
    engine::NavMeshPath m_Path;
    engine::Ref<HUB> m_Hub;
    float m_MustComputeDelay = 0.0f;
    bool m_IsActive = false;
    // How many checks ran (for tools and tests).
    int32_t m_CheckCount = 0;

    void RegisterGrindCurrency(GrindCurrency* _Currency);
    // A repairable (bridge, barricade) whose repair may open a way to new nodes.
    void RegisterRevivableRepairable(Revivable_Repairable* _Repairable);
    // The same for any element whose repair is raised on `_OnRepaired`.
    void RegisterRevivableRepairable(engine::Behaviour* _Repairable, engine::Event<>& _OnRepaired);
    // Requests a check c_RemainingTime from now (each request restarts the delay).
    void NeedToComputePath();
    // A complete path joins the two points over the walkable area (each snapped to it
    // within c_NavMeshSnapDistance; a target with no walkable area near it is unreachable).
    bool HasPathTo(engine::Vector3 _From, engine::Vector3 _To);
    // The reachable, grindable node of that resource nearest to the position; null when none.
    GrindCurrency* FindNearestCurrency(const CurrencyData* _Type, engine::Vector3 _Position);
    // At least one node of that resource has been found reachable.
    bool IsGrindableAvailable(const CurrencyData* _Data) const;
    // The level is ready: active with the scene's HUB, inactive for good without one.
    void Activate();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor&) override {}

private:
    void OnGamePhaseChanged(GamePhase _Old, GamePhase _New);
    void OnRevived(bool _Revive, bool _Immediate);
    void CheckReachability();

    engine::Subscription m_PhaseListener;
    std::vector<engine::Subscription> m_Listeners;
};
