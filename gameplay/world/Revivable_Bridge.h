#pragma once

#include <string>

#include "engine/FieldVisitor.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "engine/animation/Animator.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "gameplay/world/BubbleSpot.h"
#include "gameplay/world/Revivable.h"
#include "gameplay/world/Revivable_Repairable.h"

// A bridge paid at its need spot: its construction shows the share of the payment made,
// and once repaired it no longer blocks the way.
class Revivable_Bridge : public Revivable_Repairable {
public:
    static constexpr const char* c_ConstructState = "Construct";

    // Designer-set.
    engine::Ref<engine::NavMeshObstacle> m_Blocker;
    engine::Ref<engine::Animator> m_Animator;
    engine::Ref<engine::GameObject> m_LeftPart;
    engine::TemplateRef<> m_CompletionFX;

    std::string TimeReduceRvKey() const override { return "BridgeTimeReduce"; }
    void RefreshState() override;
    void Validate() override;

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    void ShowConstruction();
    void ShowState();
    engine::Subscription m_NeedChanged;
};

// A bridge that builds itself when revived or, when bound to a bubble, once that bubble
// reaches a given inflate level. Its state follows from the bubbles at each load.
class Revivable_NewBridge : public Revivable {
public:
    // Designer-set.
    engine::Ref<engine::NavMeshObstacle> m_Blocker;
    engine::Ref<engine::Animator> m_Animator;
    engine::Ref<engine::GameObject> m_LeftPart;
    engine::TemplateRef<> m_CompletionFX;
    bool m_UnlockedByBubble = false;
    engine::Ref<BubbleSpot> m_Bubble;
    int32_t m_BubbleStepIndex = 0;

    bool IsBuilt() const { return m_IsRepaired; }
    void Revive(bool _Immediate) override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    bool BubbleReached() const;
    void Build(bool _Immediate);
    engine::Routine BuildRoutine();
    bool m_IsRepaired = false;
    engine::Subscription m_BubbleInflated;
};
