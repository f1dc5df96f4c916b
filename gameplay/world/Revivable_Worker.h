#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/FieldVisitor.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "engine/navigation/NavMeshPath.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/world/NodeGrinder.h"
#include "gameplay/world/Revivable.h"
#include "gameplay/world/WorkerMotion.h"

namespace engine {
class Animator;
class Renderer;
}  // namespace engine
class Circle;
class Currency;
class GrindCurrency;
class MainCamera;
class Revivable_WorkerHouse;
class Tool;
class ToolManager;

// A stranded worker calling for help outside the living area. Rescued by a growing bubble,
// it cheers, walks to its house and, once the house is repaired, works on its own for the
// rest of the planet: it works at its node for a while, carries one item of the node's
// resource back and drops it onto the house's grid, and waits while the grid is full.
// Nothing of it is saved: its state follows from its revival and its house's repair.
class Revivable_Worker : public Revivable, public NodeGrinder {
public:
    enum class State : int32_t {
        NEED_HELP = 0,
        GO_TO_HOUSE = 1,
        WAITING_REPAIRED = 2,
        WAITING_FULL = 3,
        GO_TO_EXPLOITABLE = 4,
        COLLECT = 5,
        RETURN_TO_WORKER_HOUSE = 6,
        GO_TO_SPACESHIP = 7,
    };

    static constexpr float c_NavMeshSnapDistance = WorkerMotion::c_NavMeshSnapDistance;

    // Designer-set.
    engine::Ref<engine::Renderer> m_Renderer;
    engine::Ref<engine::Animator> m_Animator;
    engine::Ref<Revivable_WorkerHouse> m_House;
    engine::Ref<GrindCurrency> m_Grindable;
    std::vector<engine::Ref<engine::GameObject>> m_DeadProps;
    std::vector<engine::Ref<engine::GameObject>> m_ReviveProps;
    engine::Ref<engine::Transform> m_CurrencySpot;
    engine::Ref<engine::Transform> m_RightHandTr;
    float m_Speed = 3.0f;
    float m_CollectDuration = 4.0f;
    float m_BubbleRadius = 2.0f;
    engine::Vector2 m_HelpFrequencyRange{3.0f, 6.0f};
    engine::TemplateRef<engine::GameObject> m_HelpEmoji;
    engine::TemplateRef<engine::GameObject> m_SavedEmoji;
    engine::TemplateRef<engine::GameObject> m_SavedFX;

    // Run time.
    State m_State = State::NEED_HELP;
    float m_Time = 0.0f;
    engine::Ref<Currency> m_Currency;
    engine::Vector3 m_TargetDir;
    engine::Ref<Circle> m_PassiveBubble;
    float m_HelpFrequency = 0.0f;
    engine::Ref<engine::GameObject> m_EmojiInstance;
    float m_RCollectDuration = 4.0f;
    bool m_NeedToComputePath = false;
    engine::NavMeshPath m_Path;
    int32_t m_PathIndex = 0;
    engine::Ref<MainCamera> m_MainCamera;
    engine::Ref<ToolManager> m_ToolManager;
    engine::Ref<CurrencyData> m_CurrencyData;
    engine::Ref<Tool> m_CurrentTool;

    void ChangeState(State _State);
    State GetState() const { return m_State; }
    bool GoToTarget(engine::Vector3 _Target);
    void Revive(bool _Immediate) override;
    CurrencyData* GetCurrencyData() const { return m_CurrencyData.Get(); }
    // The production bonus: the work time is scaled by the factor while it runs.
    void SetProductionFactor(bool _Enabled, float _Factor);

    // IGrinder.
    void GrindHit() override;
    engine::Transform* GetGrinderTransform() override { return GetTransform(); }

protected:
    GrindCurrency* GrindNode() const override;
    engine::Animator* GrindAnimator() const override;

public:

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    engine::Subscription m_BonusListener;
    engine::Routine RescueRoutine();
    void ReplaceEmoji(const engine::TemplateRef<engine::GameObject>& _Template);
    void ShowProps(bool _Revived);
};
