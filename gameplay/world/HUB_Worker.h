#pragma once

#include <cstdint>
#include <string>

#include "engine/Event.h"
#include "engine/FieldVisitor.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Sprite.h"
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
class FoodDepot;
class GrindCurrency;
class GrindableManager;
class HUB;
class HUBWorkerMoodIndicator;
class HUB_WorkerStack;
class MainCamera;
class Revivable_HUBWorkerHouse;
class Tool;
class ToolManager;

// A stranded astronaut the player rescues by widening a bubble over it. Rescued, it waits at
// the HUB, then at its house until the house is repaired and a resource is assigned; then it
// loops: eats at the food depot when there is food, harvests the nearest reachable node of
// its resource into its bag, carries the full bag to the HUB and pours it in. Hunger only
// slows it down. A mood bubble over its head tells what it waits for.
class HUB_Worker : public Revivable, public NodeGrinder {
public:
    enum class State : int32_t {
        NEED_HELP = 0,
        WAITING_HOUSE_REPAIR_AT_HUB = 1,
        WAITING_HOUSE_REPAIR_AT_HOUSE = 2,
        WAITING_ASSIGNATION = 3,
        WAITING_FULL = 4,
        WAITING_SEND_CURRENCY = 5,
        WAITING_RESOURCE_RESPAWN = 6,
        GET_FOOD = 7,
        GO_TO_EXPLOITABLE = 8,
        COLLECT = 9,
        RETURN_TO_HUB = 10,
        SENDING_CURRENCY = 11,
        GO_TO_SPACESHIP = 12,
    };

    struct MoodInfo {
        engine::Ref<engine::Sprite> m_MoodIcon;
        std::string m_MoodLocaKey;
        bool m_HasAnimationState = false;
        std::string m_AnimationTrigger;
        bool m_LookAtTheCam = false;
        void Fields(engine::FieldVisitor& _Visitor) {
            _Visitor.Field("m_MoodIcon", m_MoodIcon);
            _Visitor.Field("m_MoodLocaKey", m_MoodLocaKey);
            _Visitor.Field("m_HasAnimationState", m_HasAnimationState);
            _Visitor.Field("m_AnimationTrigger", m_AnimationTrigger);
            _Visitor.Field("m_LookAtTheCam", m_LookAtTheCam);
        }
    };

    // Within this horizontal distance of a waiting point the worker stands on it.
    static constexpr float c_ArrivalDistance = 0.5f;
    static constexpr float c_NavMeshSnapDistance = WorkerMotion::c_NavMeshSnapDistance;

    // Designer-set.
    engine::Ref<HUB_WorkerStack> m_Stack;
    engine::Ref<HUBWorkerMoodIndicator> m_Mood;
    engine::Ref<engine::Renderer> m_Renderer;
    engine::Ref<engine::Animator> m_Animator;
    engine::Ref<Revivable_HUBWorkerHouse> m_House;
    float m_BubbleRadius = 2.0f;
    engine::Ref<engine::Transform> m_RightHandTr;
    float m_FeedSpeed = 3.0f;
    float m_HungrySpeed = 1.5f;
    engine::Vector2 m_HelpFrequencyRange{3.0f, 6.0f};
    engine::TemplateRef<engine::GameObject> m_HelpEmoji;
    engine::TemplateRef<engine::GameObject> m_SavedEmoji;
    engine::TemplateRef<engine::GameObject> m_SavedFX;
    MoodInfo m_StarveMood;
    MoodInfo m_HUBFullMood;
    MoodInfo m_WaitingAssignationMood;
    MoodInfo m_WaitingHouseRepairedMood;
    float m_MoodTimeOnScreen = 3.0f;
    float m_MoodAppearanceFrequency = 5.0f;

    // Run time.
    State m_State = State::NEED_HELP;
    bool m_IsSaved = false;
    engine::Ref<CurrencyData> m_CurrencyData;
    engine::Ref<GrindCurrency> m_CurrencyToGrind;
    engine::Ref<Tool> m_CurrentTool;
    float m_Speed = 0.0f;
    engine::Vector3 m_TargetDir;
    bool m_ManageRotaInUpdate = true;
    bool m_NeedToComputePath = false;
    engine::NavMeshPath m_Path;
    int32_t m_PathIndex = 0;
    bool m_IsOnHouse = false;
    bool m_IsOnHUB = false;
    int32_t m_HUBTargetIndex = -1;
    engine::Vector3 m_HUBTarget;
    float m_Time = 0.0f;
    float m_HelpFrequency = 0.0f;
    bool m_ArrivedAtHomeOnce = false;
    engine::Ref<engine::GameObject> m_EmojiInstance;
    bool m_MoodIsOnScreen = false;
    float m_MoodApperanceDelay = 0.0f;
    float m_MoodApperanceTime = 0.0f;
    engine::Ref<Circle> m_PassiveBubble;
    engine::Ref<HUB> m_Hub;
    engine::Ref<FoodDepot> m_FoodDepot;
    engine::Ref<GrindableManager> m_GrindableManager;
    engine::Ref<ToolManager> m_ToolManager;
    engine::Ref<MainCamera> m_MainCamera;

    // Every state change, with the new state (for missions, widgets and tests).
    engine::Event<State> onStateChanged;

    void ChangeState(State _State);
    State GetState() const { return m_State; }
    void Revive(bool _Immediate) override;
    void OnHouseRepaired();
    void SetWorkerCapacity(int32_t _Capacity);
    // The saved assignment (the house's start).
    void SetAffectation(CurrencyData* _Data);
    // The player's choice: the bag is emptied first.
    void SetNewAffectation(CurrencyData* _Data);
    void CurrencyGivenToHub();
    CurrencyData* GetCurrencyData() const { return m_CurrencyData.Get(); }
    engine::Transform* GetGrindTransform() { return GetTransform(); }
    // The worker's fed flag, saved under its house.
    bool IsFed() const;

    // IGrinder.
    void GrindHit() override;
    engine::Transform* GetGrinderTransform() override { return GetTransform(); }

protected:
    GrindCurrency* GrindNode() const override;
    engine::Animator* GrindAnimator() const override;

public:

    // Walks along the navigation mesh toward the target: true on arrival.
    bool GoToTarget(engine::Vector3 _Target);
    void GrindLoop();
    void PlayMood(const MoodInfo& _Mood);
    void CancelMood();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    engine::Routine SaveCoroutine();
    void ReplaceEmoji(const engine::TemplateRef<engine::GameObject>& _Template);
    void SpawnAt(const engine::TemplateRef<engine::GameObject>& _Template);
    // Entry of the three waiting states: true when already standing on the point.
    bool EnterWaitingPoint(engine::Vector3 _Point, float _Speed);
    void WalkToWaitingPoint(engine::Vector3 _Point, bool& _IsOn);
    void GrowMoodDelay(const MoodInfo& _Mood);
    void SaveFed(bool _Fed);
    void ApplyColours(CurrencyData* _Data);
    void FaceHorizontally(engine::Vector3 _Point);
    engine::Vector3 HousePoint() const;
    static float HorizontalDistance(engine::Vector3 _A, engine::Vector3 _B);

    engine::Subscription m_SendDoneListener;
    engine::Subscription m_RepairedListener;
};
