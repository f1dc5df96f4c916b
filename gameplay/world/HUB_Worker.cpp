/*
 * Runs a worker that waits to be rescued, then for its house and an assignment, and from then on
 * harvests one resource type for the HUB. ChangeState does the exit work of the old state and the
 * entry work of the new one, while Update polls the current state and decides when to leave it.
 * The working loop is food, node, harvest, walk back and send; GrindHit and CurrencyGivenToHub
 * move it on from outside Update. GoToTarget walks a path that is computed when
 * m_NeedToComputePath is set. m_Speed is shared by these steps: besides the pace, it tells whether
 * the worker is fed.
 */
#include "gameplay/world/HUB_Worker.h"

#include <cmath>

#include "engine/Debug.h"
#include "engine/Instantiate.h"
#include "engine/Material.h"
#include "engine/Quaternion.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/TypeRegistration.h"
#include "engine/animation/Animator.h"
#include "engine/navigation/NavMesh.h"
#include "engine/rendering/Renderer.h"
#include "framework/Localisation/LocaManager.h"
#include "framework/Save/SaveManager.h"
#include "gameplay/player/Currency.h"
#include "gameplay/player/MainCamera.h"
#include "gameplay/player/Tool.h"
#include "gameplay/player/ToolData.h"
#include "gameplay/player/ToolManager.h"
#include "gameplay/world/Circle.h"
#include "gameplay/world/FoodDepot.h"
#include "gameplay/world/GrindCurrency.h"
#include "gameplay/world/GrindableManager.h"
#include "gameplay/world/HUB.h"
#include "gameplay/world/HUB_WorkerStack.h"
#include "gameplay/world/Revivable_HUBWorkerHouse.h"
#include "gameplay/world/WorkerMotion.h"
#include "ui/World/HUBWorkerMoodIndicator.h"

using engine::Vector3;

OUTPOST_REGISTER_COMPONENT(HUB_Worker)

// --- Creation and destruction -----------------------------------------------------------

void HUB_Worker::Awake() {
    // The base class is set up first; the references looked up below are kept for the worker's
    // life and tested for null where they are used.
    Revivable::Awake();
    m_GrindableManager = SingletonMB<GrindableManager>::Instance();
    m_ToolManager = SingletonMB<ToolManager>::Instance();
    m_MainCamera = SingletonMB<MainCamera>::Instance();
    m_FoodDepot = SingletonMB<FoodDepot>::Instance();
    m_Hub = SingletonMB<HUB>::Instance();
    m_Path = engine::NavMeshPath();
    m_ManageRotaInUpdate = true;
    m_TargetDir = GetTransform()->Forward();
    // -1 means that no HUB spot is reserved. ChangeState, Revive and OnDestroy test this index
    // before they lock or free one.
    m_HUBTargetIndex = -1;
    m_Speed = m_FeedSpeed;
    if (HUB_WorkerStack* stack = m_Stack.Get())
        m_SendDoneListener = stack->onCurrencySendDone.Subscribe([this] { CurrencyGivenToHub(); });
    // The passive circle stays where the worker was stranded.
    engine::GameObject* bubble = engine::GameObject::Create("PassiveBubble", GetTransform()->Parent());
    bubble->GetTransform()->SetPosition(GetTransform()->Position());
    Circle* circle = bubble->AddComponent<Circle>();
    circle->Init(false, true);
    circle->Refresh(m_BubbleRadius);
    m_PassiveBubble = circle;
    // Entering NEED_HELP also clears m_IsSaved, so the worker counts as stranded until Revive
    // runs.
    ChangeState(State::NEED_HELP);
    if (Revivable_HUBWorkerHouse* house = m_House.Get())
        m_RepairedListener = house->onRepaired.Subscribe([this] { OnHouseRepaired(); });
}

// Both listeners hold lambdas that capture this worker, so they are dropped here. A HUB spot still
// reserved is handed back, or it would stay locked for the other workers.
void HUB_Worker::OnDestroy() {
    m_SendDoneListener.Unsubscribe();
    m_RepairedListener.Unsubscribe();
    if (HUB* hub = m_Hub.Get(); hub && m_HUBTargetIndex >= 0) hub->FreeWorkerTarget(m_HUBTargetIndex);
}

// --- Helpers ------------------------------------------------------------------------------

float HUB_Worker::HorizontalDistance(Vector3 _A, Vector3 _B) {
    // Height is left out: (0, 5, 0) and (3, 0, 4) are 5 apart.
    const float dx = _A.x - _B.x, dz = _A.z - _B.z;
    return std::sqrt(dx * dx + dz * dz);
}

// Without a house the answer is the worker's own position, so EnterWaitingPoint sees a distance of
// 0 and counts it as arrived at once.
Vector3 HUB_Worker::HousePoint() const {
    Revivable_HUBWorkerHouse* house = m_House.Get();
    return house ? house->GetWorkerTarget() : GetTransform()->Position();
}

void HUB_Worker::SpawnAt(const engine::TemplateRef<engine::GameObject>& _Template) {
    if (_Template) engine::Instantiate(_Template.Get(), GetTransform()->Position(), engine::Quaternion::Identity());
}

void HUB_Worker::ReplaceEmoji(const engine::TemplateRef<engine::GameObject>& _Template) {
    WorkerMotion::ReplaceEmoji(m_EmojiInstance, _Template, GetTransform()->Position());
}

// Sets the direction only; Update does the turning while m_ManageRotaInUpdate is true. The length
// is not normalised, and a point straight above or below gives a zero direction, which Update
// ignores.
void HUB_Worker::FaceHorizontally(Vector3 _Point) {
    Vector3 dir = _Point - GetTransform()->Position();
    dir.y = 0.0f;
    m_TargetDir = dir;
}

// The fed flag is saved under the house's object, not the worker's. With no house or no save
// manager the worker counts as hungry.
bool HUB_Worker::IsFed() const {
    Revivable_HUBWorkerHouse* house = m_House.Get();
    SaveManager* save = SaveManager::Instance();
    return house && save && save->GetObjectState(HUB_WorkerStack::c_SaveKey, house->GetGameObject(), false) == 1;
}

void HUB_Worker::SaveFed(bool _Fed) {
    Revivable_HUBWorkerHouse* house = m_House.Get();
    if (SaveManager* save = SaveManager::Instance(); house && save)
        save->SetObjectState(HUB_WorkerStack::c_SaveKey, house->GetGameObject(), _Fed ? 1 : 0, false);
}

// Slot 1 takes the suit colour and slot 2 the top colour, both with the same emission colour; slot
// 0 keeps its own. A renderer with fewer slots gets just the ones it has. With no resource type
// the current colours stay.
void HUB_Worker::ApplyColours(CurrencyData* _Data) {
    engine::Renderer* renderer = m_Renderer.Get();
    if (!renderer || !_Data) return;
    std::vector<engine::Material*> materials = renderer->GetMaterials();
    if (materials.size() > 1 && materials[1]) {
        materials[1]->SetMainColor(_Data->m_WorkerSuitColor);
        materials[1]->SetColor("_EmissionColor", _Data->m_WorkerEmissiveColor);
    }
    if (materials.size() > 2 && materials[2]) {
        materials[2]->SetMainColor(_Data->m_WorkerTopColor);
        materials[2]->SetColor("_EmissionColor", _Data->m_WorkerEmissiveColor);
    }
    // The list is a local vector, so it is handed back to the renderer once its materials are
    // coloured.
    renderer->SetMaterials(materials);
}

// --- States -------------------------------------------------------------------------------

bool HUB_Worker::EnterWaitingPoint(Vector3 _Point, float _Speed) {
    if (HorizontalDistance(GetTransform()->Position(), _Point) <= c_ArrivalDistance) {
        // This flag is not cleared again in this code. PlayMood shows nothing until it is set, so
        // a worker on its first way home displays no mood.
        m_ArrivedAtHomeOnce = true;
        SetTrigger("Idle");
        m_NeedToComputePath = false;
        return true;
    }
    SetTrigger("Walk");
    m_NeedToComputePath = true;
    m_Speed = _Speed;
    return false;
}

// Works in a fixed order: clean up the old state, store the new one, run its entry work, then tell
// the listeners. Passing the current state again runs both halves, so a HUB spot would be freed
// and then locked anew.
void HUB_Worker::ChangeState(State _State) {
    switch (m_State) {
        case State::WAITING_HOUSE_REPAIR_AT_HUB:
            m_IsOnHUB = false;
            // The spot is freed as the worker leaves for its house, so another worker can reserve
            // it.
            if (HUB* hub = m_Hub.Get(); hub && m_HUBTargetIndex >= 0) hub->FreeWorkerTarget(m_HUBTargetIndex);
            m_HUBTargetIndex = -1;
            break;
        case State::WAITING_ASSIGNATION: m_IsOnHouse = false; break;
        // The tool exists only during COLLECT; removing it here covers the ways out of the state,
        // be it a full bag, a spent node or a new assignment.
        case State::COLLECT: DestroyTool(m_CurrentTool); break;
        default: break;
    }
    // Stored before the entry work, because CurrencyGivenToHub checks m_State: a send that
    // finishes during the entry step below must already find SENDING_CURRENCY.
    m_State = _State;
    switch (_State) {
        case State::NEED_HELP:
            m_IsSaved = false;
            SetTrigger("Idle");
            m_HelpFrequency = engine::Random::Range(m_HelpFrequencyRange.x, m_HelpFrequencyRange.y);
            m_Time = engine::Time::GameTime();
            break;
        case State::WAITING_HOUSE_REPAIR_AT_HUB:
            // Revive may have locked a spot already in order to place the worker on it; the index
            // test keeps this from taking a second one.
            if (m_HUBTargetIndex < 0)
                if (HUB* hub = m_Hub.Get()) m_HUBTargetIndex = hub->LockWorkerTarget(m_HUBTarget);
            m_IsOnHUB = EnterWaitingPoint(m_HUBTarget, m_FeedSpeed);
            break;
        case State::WAITING_HOUSE_REPAIR_AT_HOUSE: m_IsOnHouse = EnterWaitingPoint(HousePoint(), m_FeedSpeed); break;
        case State::WAITING_ASSIGNATION:
            // The saved fed flag picks the pace here, while the two repair states above walk at
            // the fed speed.
            m_IsOnHouse = EnterWaitingPoint(HousePoint(), IsFed() ? m_FeedSpeed : m_HungrySpeed);
            break;
        case State::WAITING_FULL:
        case State::WAITING_SEND_CURRENCY:
        case State::WAITING_RESOURCE_RESPAWN:
            m_ManageRotaInUpdate = true;
            SetTrigger("Idle");
            break;
        case State::GET_FOOD:
        case State::GO_TO_EXPLOITABLE:
        case State::RETURN_TO_HUB:
            SetTrigger("Walk");
            // Forces GoToTarget to drop the previous path. Without it, a finished path would make
            // the next call report arrival at once.
            m_NeedToComputePath = true;
            break;
        case State::COLLECT: {
            // GrindLoop sets the rotation directly while harvesting, so the gradual turning in
            // Update is switched off.
            m_ManageRotaInUpdate = false;
            GrindCurrency* node = m_CurrencyToGrind.Get();
            ToolManager* tools = m_ToolManager.Get();
            // If the node was used up during the walk no tool is taken out, and the next Update
            // sends the worker to look for another node.
            if (node && node->CanBeGrinded() && tools)
                TakeToolOut(m_CurrentTool, tools, m_RightHandTr.Get());
            break;
        }
        case State::SENDING_CURRENCY:
            SetTrigger("Idle");
            // The entry step starts the transfer and Update does nothing in this state; the
            // stack's onCurrencySendDone event ends it through CurrencyGivenToHub.
            if (HUB_WorkerStack* stack = m_Stack.Get()) stack->SendCurrencyToHub();
            break;
        case State::GO_TO_SPACESHIP: break;
    }
    onStateChanged.Invoke(_State);
}

// Per-frame half of EnterWaitingPoint. _IsOn is the caller's own flag (m_IsOnHUB or m_IsOnHouse);
// once true, the walk stops and the Idle trigger is not fired again.
void HUB_Worker::WalkToWaitingPoint(Vector3 _Point, bool& _IsOn) {
    if (_IsOn) return;
    if (GoToTarget(_Point)) {
        _IsOn = true;
        SetTrigger("Idle");
        m_ArrivedAtHomeOnce = true;
    }
}

// One delay counter serves the different moods. With a frequency of 10 and a screen time of 3, a
// mood appears after 10 seconds, leaves after about 3 more, and the count then restarts from 0
// because CancelMood clears it.
void HUB_Worker::GrowMoodDelay(const MoodInfo& _Mood) {
    if (m_MoodIsOnScreen) return;
    m_MoodApperanceDelay += engine::Time::DeltaTime();
    if (m_MoodApperanceDelay >= m_MoodAppearanceFrequency) PlayMood(_Mood);
}

void HUB_Worker::Update() {
    const float now = engine::Time::GameTime();
    Revivable_HUBWorkerHouse* house = m_House.Get();
    HUB* hub = m_Hub.Get();
    HUB_WorkerStack* stack = m_Stack.Get();
    switch (m_State) {
        case State::NEED_HELP:
            // The delay is drawn again after each call for help. If 4.2 is drawn, the next
            // animation and emoji come once more than 4.2 seconds have passed.
            if (now - m_Time > m_HelpFrequency) {
                m_Time = now;
                m_HelpFrequency = engine::Random::Range(m_HelpFrequencyRange.x, m_HelpFrequencyRange.y);
                SetTrigger(engine::Random::Value() < 0.5f ? "Help1" : "Help2");
                ReplaceEmoji(m_HelpEmoji);
            }
            if (MainCamera* camera = m_MainCamera.Get()) FaceHorizontally(camera->GetTransform()->Position());
            break;
        case State::WAITING_HOUSE_REPAIR_AT_HUB:
            WalkToWaitingPoint(m_HUBTarget, m_IsOnHUB);
            if (m_IsOnHUB) GrowMoodDelay(m_WaitingHouseRepairedMood);
            // The house needs only to be revived, not repaired, for the worker to move over to it.
            // Leaving this state frees the HUB spot.
            if (house && house->IsRevived()) ChangeState(State::WAITING_HOUSE_REPAIR_AT_HOUSE);
            break;
        case State::WAITING_HOUSE_REPAIR_AT_HOUSE:
            WalkToWaitingPoint(HousePoint(), m_IsOnHouse);
            if (m_IsOnHouse) GrowMoodDelay(m_WaitingHouseRepairedMood);
            break;
        case State::WAITING_ASSIGNATION:
            WalkToWaitingPoint(HousePoint(), m_IsOnHouse);
            GrowMoodDelay(m_WaitingAssignationMood);
            break;
        case State::WAITING_FULL: {
            // A full HUB holds the worker here with its mood. Once there is room, units still in
            // the bag go first; with an empty bag the next trip starts, through the depot if it
            // has food.
            if (hub && !hub->CanGiveCurrency()) {
                GrowMoodDelay(m_HUBFullMood);
                break;
            }
            FoodDepot* depot = m_FoodDepot.Get();
            if (stack && stack->HasCurrency()) {
                ChangeState(State::WAITING_SEND_CURRENCY);
            } else if (!depot || !depot->CanFeedHimself()) {
                // No food: the worker still works, but at the hungry speed, and this is saved so
                // that it stays hungry after a reload.
                m_Speed = m_HungrySpeed;
                SaveFed(false);
                // CancelMood works out m_ManageRotaInUpdate from m_State, so it runs before the
                // state changes.
                CancelMood();
                ChangeState(State::WAITING_RESOURCE_RESPAWN);
            } else {
                CancelMood();
                m_Speed = m_FeedSpeed;
                ChangeState(State::GET_FOOD);
            }
            break;
        }
        case State::WAITING_SEND_CURRENCY:
            // Room for one unit is enough to start sending; what does not fit stays in the bag and
            // brings the worker back to this state.
            if (hub && hub->CanGiveCurrency()) ChangeState(State::SENDING_CURRENCY);
            break;
        case State::WAITING_RESOURCE_RESPAWN:
            if (GrindableManager* manager = m_GrindableManager.Get()) {
                // The search runs again on each frame until a node turns up. It starts from the
                // worker's present position, so after a spent node the closest one to it is
                // chosen.
                m_CurrencyToGrind = manager->FindNearestCurrency(m_CurrencyData.Get(), GetTransform()->Position());
                if (m_CurrencyToGrind) ChangeState(State::GO_TO_EXPLOITABLE);
            }
            break;
        case State::GET_FOOD: {
            FoodDepot* depot = m_FoodDepot.Get();
            if (!depot) {
                ChangeState(State::WAITING_RESOURCE_RESPAWN);
                break;
            }
            if (GoToTarget(depot->GetTransform()->Position())) {
                // Food is checked again on arrival, since the depot may have run out during the
                // walk. The worker then goes on to harvest at the hungry speed instead of waiting.
                if (depot->CanFeedHimself()) {
                    depot->TakeFood();
                    m_Speed = m_FeedSpeed;
                } else {
                    m_Speed = m_HungrySpeed;
                }
                // The speed was assigned from one of the two fields just above, so the exact
                // comparison is sound as long as the designer gives them different values.
                SaveFed(m_Speed == m_FeedSpeed);
                ChangeState(State::WAITING_RESOURCE_RESPAWN);
            }
            break;
        }
        case State::GO_TO_EXPLOITABLE: {
            GrindCurrency* node = m_CurrencyToGrind.Get();
            // The node is tested on each step of the walk, as it can be used up or vanish before
            // the worker gets there.
            if (!node || !node->CanBeGrinded()) {
                ChangeState(State::WAITING_RESOURCE_RESPAWN);
            } else if (GoToTarget(node->GetTriggerPosition())) {
                ChangeState(State::COLLECT);
            }
            break;
        }
        case State::COLLECT: {
            GrindCurrency* node = m_CurrencyToGrind.Get();
            // A missing or spent node ends the harvest, with or without a tool in hand. Units
            // already in the bag are kept and the worker looks for another node to fill it.
            if (!node || (m_CurrentTool && !node->CanBeGrinded())) {
                ChangeState(State::WAITING_RESOURCE_RESPAWN);
            } else if (!m_CurrentTool && !node->CanBeGrinded()) {
                ChangeState(State::WAITING_RESOURCE_RESPAWN);
            } else {
                GrindLoop();
            }
            break;
        }
        case State::RETURN_TO_HUB:
            // The walk ends at the HUB's own position; the reserved spots are used just while
            // waiting for the house.
            if (!hub || GoToTarget(hub->GetTransform()->Position())) ChangeState(State::WAITING_SEND_CURRENCY);
            break;
        case State::SENDING_CURRENCY:
        case State::GO_TO_SPACESHIP: break;
    }

    // Moods on screen run out; a hungry worker shows its hunger from time to time.
    if (m_MoodIsOnScreen) {
        m_MoodApperanceTime += engine::Time::DeltaTime();
        if (m_MoodApperanceTime >= m_MoodTimeOnScreen) CancelMood();
    } else if (m_IsSaved && m_Speed == m_HungrySpeed && m_State != State::WAITING_HOUSE_REPAIR_AT_HUB &&
               m_State != State::WAITING_HOUSE_REPAIR_AT_HOUSE) {
        GrowMoodDelay(m_StarveMood);
    }

    // Directions shorter than 0.01 (0.0001 squared) are skipped, as they give no usable heading.
    if (m_ManageRotaInUpdate && m_TargetDir.SqrMagnitude() > 0.0001f) WorkerMotion::TurnTowards(GetTransform(), m_TargetDir);
}

// --- Walking --------------------------------------------------------------------------------

bool HUB_Worker::GoToTarget(Vector3 _Target) {
    engine::Transform* tr = GetTransform();
    if (m_NeedToComputePath) {
        engine::NavMeshPath path;
        // On either failure m_NeedToComputePath stays true, so the next frame tries again and the
        // worker stands still meanwhile.
        if (!WorkerMotion::CalculatePath(tr->Position(), _Target, path).has_value()) return false;
        if (path.Status() == engine::NavMeshPathStatus::PathInvalid || path.Corners().empty()) {
            engine::Debug::LogError("Invalid path found, recompute next frame");
            return false;
        }
        m_Path = path;
        m_PathIndex = 0;
        m_NeedToComputePath = false;
    }
    const std::vector<Vector3>& corners = m_Path.Corners();
    if (corners.empty()) return false;
    // The path was already finished, so further calls keep answering true without moving. Within
    // 0.00001 of the target the direction becomes zero, which stops Update from turning the
    // worker.
    if (m_PathIndex >= static_cast<int32_t>(corners.size())) {
        Vector3 dir = _Target - tr->Position();
        m_TargetDir = dir.SqrMagnitude() < 0.00001f * 0.00001f ? Vector3::Zero() : dir;
        return true;
    }
    const Vector3 corner = corners[static_cast<size_t>(m_PathIndex)];
    Vector3 delta = corner - tr->Position();
    const float distance = delta.Magnitude();
    const float step = m_Speed * engine::Time::DeltaTime();
    // At speed 2 and a frame of 0.1 s the step is 0.2: a corner 0.5 away is closed to 0.3, then
    // 0.1, and the next step lands exactly on it. This test also keeps the division below away
    // from a zero distance.
    if (distance - step > 0.0f) {
        const Vector3 dir = delta / distance;
        tr->SetPosition(tr->Position() + dir * step);
        // The move keeps its height part so that the worker follows slopes, but the facing
        // direction drops it so that the body stays upright.
        m_TargetDir = Vector3(dir.x, 0.0f, dir.z);
        return false;
    }
    // Snapping to the corner prevents overshooting. What is left of the step is not carried over
    // to the next corner.
    tr->SetPosition(corner);
    ++m_PathIndex;
    if (m_PathIndex >= static_cast<int32_t>(corners.size())) {
        // The last corner need not be the target itself, so the worker ends up facing the target.
        // A zero direction is not stored and the walking direction stays.
        Vector3 dir = _Target - tr->Position();
        dir.y = 0.0f;
        if (dir.SqrMagnitude() > 0.0f) m_TargetDir = dir;
        return true;
    }
    return false;
}

// Called by Update during COLLECT, it only keeps the worker facing the node, at once and around
// the vertical axis. The harvest itself happens in GrindHit. A zero direction is skipped because
// it gives no rotation to look along.
void HUB_Worker::GrindLoop() {
    GrindCurrency* node = m_CurrencyToGrind.Get();
    if (!node) return;
    Vector3 dir = node->GetGrindPosition() - GetTransform()->Position();
    dir.y = 0.0f;
    if (dir.SqrMagnitude() > 0.0f) GetTransform()->SetRotation(engine::Quaternion::LookRotation(dir, Vector3::Up()));
}

// --- Revival ------------------------------------------------------------------------------

void HUB_Worker::Revive(bool _Immediate) {
    // An immediate revival puts the worker straight into the place and state it should have;
    // otherwise SaveCoroutine plays the rescue and lets it walk there.
    Revivable::Revive(_Immediate);
    if (!_Immediate) {
        StartRoutine(SaveCoroutine());
        return;
    }
    m_IsSaved = true;
    Revivable_HUBWorkerHouse* house = m_House.Get();
    // Repaired is tested before revived, so that the furthest stage of the house decides. A worker
    // that already has an assignment resumes at WAITING_FULL, where the next Update picks its
    // first task.
    if (house && house->IsRepaired()) {
        GetTransform()->SetPosition(HousePoint());
        ChangeState(m_CurrencyData ? State::WAITING_FULL : State::WAITING_ASSIGNATION);
    } else if (house && house->IsRevived()) {
        GetTransform()->SetPosition(HousePoint());
        ChangeState(State::WAITING_HOUSE_REPAIR_AT_HOUSE);
    } else {
        // The spot is needed before ChangeState, to place the worker on it. ChangeState then finds
        // the index set, keeps the spot and, at distance 0, treats the worker as arrived.
        if (m_HUBTargetIndex < 0)
            if (HUB* hub = m_Hub.Get()) m_HUBTargetIndex = hub->LockWorkerTarget(m_HUBTarget);
        GetTransform()->SetPosition(m_HUBTarget);
        ChangeState(State::WAITING_HOUSE_REPAIR_AT_HUB);
    }
}

// The state remains NEED_HELP during the one-second wait, though m_IsSaved is already true. The
// house is looked up after the wait, so a repair made in that second counts.
engine::Routine HUB_Worker::SaveCoroutine() {
    SetTrigger("Happy");
    ReplaceEmoji(m_SavedEmoji);
    SpawnAt(m_SavedFX);
    m_IsSaved = true;
    co_await engine::WaitForSeconds(1.0f);
    Revivable_HUBWorkerHouse* house = m_House.Get();
    if (house && house->IsRepaired())
        ChangeState(State::WAITING_ASSIGNATION);
    else if (house && house->IsRevived())
        ChangeState(State::WAITING_HOUSE_REPAIR_AT_HOUSE);
    else
        ChangeState(State::WAITING_HOUSE_REPAIR_AT_HUB);
}

// Matters only to a worker waiting at the house. In the other states the repair is noticed later:
// SaveCoroutine asks the house itself, and a worker at the HUB moves over on IsRevived.
void HUB_Worker::OnHouseRepaired() {
    if (m_State == State::WAITING_HOUSE_REPAIR_AT_HOUSE) ChangeState(State::WAITING_ASSIGNATION);
}

// --- Assignment and bag -------------------------------------------------------------------

void HUB_Worker::SetWorkerCapacity(int32_t _Capacity) {
    if (HUB_WorkerStack* stack = m_Stack.Get()) stack->SetMaxCapacity(_Capacity);
}

// Sets type, colours, bag and speed in any state, then picks the first task if the worker is free
// to start: a full HUB means waiting, a full bag means delivering, and otherwise it eats if it can
// or goes hungry to a node.
void HUB_Worker::SetAffectation(CurrencyData* _Data) {
    m_CurrencyData = _Data;
    ApplyColours(_Data);
    HUB_WorkerStack* stack = m_Stack.Get();
    if (stack) stack->InitWorkerStack(m_House.Get(), _Data);
    CancelMood();
    m_Speed = IsFed() ? m_FeedSpeed : m_HungrySpeed;
    // Only a rescued worker at a repaired house starts working; a saved assignment handed
    // over before the rescue waits for it (the revival resumes from WAITING_FULL).
    if (!m_IsSaved || (m_State != State::WAITING_ASSIGNATION && m_State < State::WAITING_FULL)) return;
    // The check above compares states by their order in the enum, so inserting or moving a State
    // value around WAITING_FULL changes which workers may start.
    HUB* hub = m_Hub.Get();
    FoodDepot* depot = m_FoodDepot.Get();
    if (hub && !hub->CanGiveCurrency()) {
        ChangeState(State::WAITING_FULL);
    } else if (stack && stack->IsMaxCapacity()) {
        ChangeState(State::RETURN_TO_HUB);
    } else if (!depot || !depot->CanFeedHimself()) {
        ChangeState(State::WAITING_RESOURCE_RESPAWN);
    } else {
        m_Speed = m_FeedSpeed;
        ChangeState(State::GET_FOOD);
    }
}

// For a change of resource: the bag is emptied before SetAffectation, which sets the stack up for
// the new type and sends a full bag to the HUB. The stack's home is filled in only if it has none.
void HUB_Worker::SetNewAffectation(CurrencyData* _Data) {
    if (HUB_WorkerStack* stack = m_Stack.Get()) {
        if (!stack->m_Home) stack->m_Home = m_House;
        stack->ClearCurrency();
    }
    SetAffectation(_Data);
}

// An event that arrives after the worker has left SENDING_CURRENCY is ignored. If 5 units were
// carried and 2 remain, the worker waits to send again; with an empty bag it goes to WAITING_FULL
// to start a new trip.
void HUB_Worker::CurrencyGivenToHub() {
    if (m_State != State::SENDING_CURRENCY) return;
    HUB_WorkerStack* stack = m_Stack.Get();
    ChangeState(stack && stack->HasCurrency() ? State::WAITING_SEND_CURRENCY : State::WAITING_FULL);
}

// --- Harvest ------------------------------------------------------------------------------

void HUB_Worker::GrindHit() {
    GrindCurrency* node = m_CurrencyToGrind.Get();
    HUB_WorkerStack* stack = m_Stack.Get();
    if (!node || !stack || m_State != State::COLLECT) return;
    if (node->CanBeGrinded() && !stack->IsMaxCapacity()) {
        if (node->GrindHit(GetTransform()->Position(), 1, 0, false)) {
            CurrencyData* data = m_CurrencyData.Get();
            // Stays null when the resource type has no prefab; the stack is called all the same.
            Currency* item = nullptr;
            if (data && data->m_Prefab)
                item = engine::Instantiate(data->m_Prefab, node->GetTransform()->Position(), engine::Quaternion::Identity());
            stack->CollectCurrency(item);
        }
    }
    // The full bag is tested first: if the same blow fills the bag and uses up the node, the
    // worker goes home instead of looking for another node.
    if (stack->IsMaxCapacity()) {
        // Entering RETURN_TO_HUB does not switch the turning back on, unlike
        // WAITING_RESOURCE_RESPAWN, so it is done here.
        m_ManageRotaInUpdate = true;
        ChangeState(State::RETURN_TO_HUB);
    } else if (!node->CanBeGrinded()) {
        ChangeState(State::WAITING_RESOURCE_RESPAWN);
    }
}


// --- Moods --------------------------------------------------------------------------------

void HUB_Worker::PlayMood(const MoodInfo& _Mood) {
    HUBWorkerMoodIndicator* indicator = m_Mood.Get();
    // The delay is not reset on this path, so GrowMoodDelay calls again on the following frames
    // and the mood shows soon after the first arrival.
    if (!m_ArrivedAtHomeOnce) {
        if (indicator) indicator->HideMood();
        return;
    }
    m_MoodApperanceDelay = 0.0f;
    m_MoodIsOnScreen = true;
    HUB_WorkerStack* stack = m_Stack.Get();
    if (stack) {
        // The mood takes the place of the bag's currency line; CancelMood brings the line back if
        // the bag holds something.
        stack->m_PlayingMood = true;
        stack->ChangeCurrencyLineVisibleState(false);
    }
    if (indicator) {
        LocaManager* loca = SingletonMB<LocaManager>::Instance();
        // Without a localisation manager the raw key is shown as the text.
        indicator->SetMood(loca ? loca->GetText(_Mood.m_MoodLocaKey) : _Mood.m_MoodLocaKey, _Mood.m_MoodIcon.Get());
    }
    if (_Mood.m_HasAnimationState) SetTrigger(_Mood.m_AnimationTrigger);
    if (_Mood.m_LookAtTheCam) {
        m_ManageRotaInUpdate = false;
        if (MainCamera* camera = m_MainCamera.Get()) FaceHorizontally(camera->GetTransform()->Position());
    }
}

// Also called when no mood is showing, to restart both timers, for instance on a new assignment.
// It relies on m_State being current, since turning stays off during COLLECT.
void HUB_Worker::CancelMood() {
    HUB_WorkerStack* stack = m_Stack.Get();
    if (stack) stack->m_PlayingMood = false;
    m_MoodApperanceDelay = 0.0f;
    m_MoodApperanceTime = 0.0f;
    m_ManageRotaInUpdate = m_State != State::COLLECT;
    m_MoodIsOnScreen = false;
    if (HUBWorkerMoodIndicator* indicator = m_Mood.Get()) indicator->HideMood();
    if (stack) stack->ChangeCurrencyLineVisibleState(stack->HasCurrency());
}

// Lists the designer-set fields after those of the base class. Run-time values such as m_State,
// m_CurrencyData and the reserved spot are left out; Awake, Revive and SetAffectation set them up.
void HUB_Worker::Fields(engine::FieldVisitor& _Visitor) {
    Revivable::Fields(_Visitor);
    _Visitor.Field("m_Stack", m_Stack);
    _Visitor.Field("m_Mood", m_Mood);
    _Visitor.Field("m_Renderer", m_Renderer);
    _Visitor.Field("m_Animator", m_Animator);
    _Visitor.Field("m_House", m_House);
    _Visitor.Field("m_BubbleRadius", m_BubbleRadius);
    _Visitor.Field("m_RightHandTr", m_RightHandTr);
    _Visitor.Field("m_FeedSpeed", m_FeedSpeed);
    _Visitor.Field("m_HungrySpeed", m_HungrySpeed);
    _Visitor.Field("m_HelpFrequencyRange", m_HelpFrequencyRange);
    _Visitor.Field("m_HelpEmoji", m_HelpEmoji);
    _Visitor.Field("m_SavedEmoji", m_SavedEmoji);
    _Visitor.Field("m_SavedFX", m_SavedFX);
    _Visitor.Field("m_StarveMood", m_StarveMood);
    _Visitor.Field("m_HUBFullMood", m_HUBFullMood);
    _Visitor.Field("m_WaitingAssignationMood", m_WaitingAssignationMood);
    _Visitor.Field("m_WaitingHouseRepairedMood", m_WaitingHouseRepairedMood);
    _Visitor.Field("m_MoodTimeOnScreen", m_MoodTimeOnScreen);
    _Visitor.Field("m_MoodAppearanceFrequency", m_MoodAppearanceFrequency);
}

// Can be null: Update stores the search result even when no node was found.
GrindCurrency* HUB_Worker::GrindNode() const { return m_CurrencyToGrind.Get(); }

engine::Animator* HUB_Worker::GrindAnimator() const { return m_Animator.Get(); }
