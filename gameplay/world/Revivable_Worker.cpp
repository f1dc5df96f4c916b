/*
 * Runs a worker as a state machine: ChangeState does the one-off work of entering a state, and
 * Update polls the current state until its condition holds. The working loop is GO_TO_EXPLOITABLE,
 * COLLECT, RETURN_TO_WORKER_HOUSE and round again, with WAITING_FULL as a detour when the house
 * takes no more. The walking states share m_Path and m_PathIndex, which GoToTarget rebuilds on
 * request. m_Time marks the start of both the help wait and the collection, and m_TargetDir is the
 * direction Update turns the body towards.
 */
#include "gameplay/world/Revivable_Worker.h"

#include <cmath>
#include <optional>

#include "engine/Debug.h"
#include "engine/Instantiate.h"
#include "engine/Material.h"
#include "engine/Quaternion.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/TypeRegistration.h"
#include "monetisation/Bonus/BonusData.h"
#include "monetisation/Bonus/BonusManager.h"
#include "engine/animation/Animator.h"
#include "engine/navigation/NavMesh.h"
#include "engine/rendering/Renderer.h"
#include "gameplay/player/Currency.h"
#include "gameplay/player/MainCamera.h"
#include "gameplay/player/Tool.h"
#include "gameplay/player/ToolData.h"
#include "gameplay/player/ToolManager.h"
#include "gameplay/world/Circle.h"
#include "gameplay/world/GrindCurrency.h"
#include "gameplay/world/Revivable_WorkerHouse.h"
#include "gameplay/world/WorkerMotion.h"

using engine::Vector3;

OUTPOST_REGISTER_COMPONENT(Revivable_Worker)

void Revivable_Worker::Awake() {
    Revivable::Awake();
    m_MainCamera = SingletonMB<MainCamera>::Instance();
    m_ToolManager = SingletonMB<ToolManager>::Instance();
    m_Path = engine::NavMeshPath();
    m_RCollectDuration = m_CollectDuration;
    if (BonusManager* bonuses = SingletonMB<BonusManager>::Instance())
        m_BonusListener = bonuses->onBonusActivated.Subscribe([this](Bonus*, BonusData* _Data, engine::Vector3, bool _E) {
            if (!_Data || _Data->m_BonusKey != "ProductionTimed") return;
            // Data with the right key but another type falls back to a factor of 1, which leaves
            // the duration unchanged.
            const auto* production = dynamic_cast<const RVBonusData_ProductionTimed*>(_Data);
            SetProductionFactor(_E, production ? production->m_ProductionSpeedFactor : 1.0f);
        });
    m_TargetDir = GetTransform()->Forward();
    ShowProps(false);
    GrindCurrency* node = m_Grindable.Get();
    m_CurrencyData = node ? node->GetCurrencyData() : nullptr;
    if (engine::Renderer* renderer = m_Renderer.Get(); renderer && m_CurrencyData) {
        std::vector<engine::Material*> materials = renderer->GetMaterials();
        CurrencyData* data = m_CurrencyData.Get();
        // Slot 0 keeps its own colours. Slots 1 and 2 are tinted only when present, so a renderer
        // with fewer materials is accepted.
        if (materials.size() > 1 && materials[1]) {
            materials[1]->SetMainColor(data->m_WorkerSuitColor);
            materials[1]->SetColor("_EmissionColor", data->m_WorkerEmissiveColor);
        }
        if (materials.size() > 2 && materials[2]) {
            materials[2]->SetMainColor(data->m_WorkerTopColor);
            materials[2]->SetColor("_EmissionColor", data->m_WorkerEmissiveColor);
        }
        renderer->SetMaterials(materials);
    }
    // The passive circle stays where the worker was stranded.
    engine::GameObject* bubble = engine::GameObject::Create("PassiveBubble", GetTransform()->Parent());
    bubble->GetTransform()->SetPosition(GetTransform()->Position());
    Circle* circle = bubble->AddComponent<Circle>();
    circle->Init(false, true);
    circle->Refresh(m_BubbleRadius);
    m_PassiveBubble = circle;
    // Going through ChangeState draws the first help delay and starts its timer; with the field
    // defaults alone the delay would be 0.
    ChangeState(State::NEED_HELP);
}

// The bonus callback captures this, so it has to be dropped here; a later bonus would otherwise
// call into a destroyed worker.
void Revivable_Worker::OnDestroy() { m_BonusListener.Unsubscribe(); }

// Starts from m_CollectDuration every time, so repeated activations do not multiply: 4 seconds
// with a factor of 0.5 gives 2 however often it is enabled, and disabling gives 4 again. A
// collection already under way is affected too, because Update divides by the current value.
void Revivable_Worker::SetProductionFactor(bool _Enabled, float _Factor) {
    m_RCollectDuration = _Enabled ? m_CollectDuration * _Factor : m_CollectDuration;
}

void Revivable_Worker::ShowProps(bool _Revived) {
    for (const engine::Ref<engine::GameObject>& prop : m_DeadProps)
        if (prop) prop->SetActive(!_Revived);
    for (const engine::Ref<engine::GameObject>& prop : m_ReviveProps)
        if (prop) prop->SetActive(_Revived);
}

void Revivable_Worker::ReplaceEmoji(const engine::TemplateRef<engine::GameObject>& _Template) {
    WorkerMotion::ReplaceEmoji(m_EmojiInstance, _Template, GetTransform()->Position());
}

// --- Revival ------------------------------------------------------------------------------

void Revivable_Worker::Revive(bool _Immediate) {
    Revivable::Revive(_Immediate);
    // An immediate revival skips the cheer and the walk: the worker is placed at its house and
    // waits there for the repair.
    if (_Immediate) {
        if (Revivable_WorkerHouse* house = m_House.Get()) GetTransform()->SetPosition(house->GetWorkerTarget());
        ChangeState(State::WAITING_REPAIRED);
    } else {
        StartRoutine(RescueRoutine());
    }
    ShowProps(true);
}

// Leaves the state alone during the one-second cheer, so Update goes on turning the worker towards
// the camera until GO_TO_HOUSE begins the walk.
engine::Routine Revivable_Worker::RescueRoutine() {
    SetTrigger("Happy");
    ReplaceEmoji(m_SavedEmoji);
    if (m_SavedFX) engine::Instantiate(m_SavedFX.Get(), GetTransform()->Position(), engine::Quaternion::Identity());
    co_await engine::WaitForSeconds(1.0f);
    ChangeState(State::GO_TO_HOUSE);
}

// --- States -------------------------------------------------------------------------------

void Revivable_Worker::ChangeState(State _State) {
    // Looks at the old state before it is overwritten. If the node stayed grindable to the end,
    // the tool is still out, and without this it would be carried along on the walk home.
    if (m_State == State::COLLECT && m_CurrentTool) DestroyTool(m_CurrentTool);
    m_State = _State;
    switch (_State) {
        case State::NEED_HELP:
            SetTrigger("Idle");
            m_HelpFrequency = engine::Random::Range(m_HelpFrequencyRange.x, m_HelpFrequencyRange.y);
            m_Time = engine::Time::GameTime();
            break;
        case State::GO_TO_HOUSE:
        case State::GO_TO_EXPLOITABLE:
            SetTrigger("Walk");
            // Only a request: GoToTarget, which is given the target, computes the path on its next
            // call and keeps the request open until a path is accepted.
            m_NeedToComputePath = true;
            break;
        case State::WAITING_REPAIRED: SetTrigger("Idle"); break;
        case State::WAITING_FULL: SetTrigger("Carry&Idle"); break;
        case State::COLLECT: {
            GrindCurrency* node = m_Grindable.Get();
            ToolManager* tools = m_ToolManager.Get();
            // The tool comes out only for a node that can be grinded on arrival; otherwise the
            // worker just plays "Working". Update makes the same switch if the node stops being
            // grindable halfway.
            if (node && node->CanBeGrinded()) {
                TakeToolOut(m_CurrentTool, tools, m_RightHandTr.Get());
            } else {
                SetTrigger("Working");
            }
            if (node) {
                // The walk ended at the node's trigger position, so the worker still has to turn
                // to the grind position. The height is dropped to keep the direction level.
                Vector3 dir = node->GetGrindPosition() - GetTransform()->Position();
                dir.y = 0.0f;
                m_TargetDir = dir;
            }
            m_Time = engine::Time::GameTime();
            break;
        }
        case State::RETURN_TO_WORKER_HOUSE:
            SetTrigger("Carry&Walk");
            m_NeedToComputePath = true;
            break;
        case State::GO_TO_SPACESHIP: break;
    }
}

void Revivable_Worker::Update() {
    const float now = engine::Time::GameTime();
    Revivable_WorkerHouse* house = m_House.Get();
    GrindCurrency* node = m_Grindable.Get();
    switch (m_State) {
        case State::NEED_HELP:
            if (now - m_Time > m_HelpFrequency) {
                m_Time = now;
                m_HelpFrequency = engine::Random::Range(m_HelpFrequencyRange.x, m_HelpFrequencyRange.y);
                SetTrigger(engine::Random::Value() < 0.5f ? "Help1" : "Help2");
                ReplaceEmoji(m_HelpEmoji);
            }
            if (MainCamera* camera = m_MainCamera.Get()) {
                Vector3 dir = camera->GetTransform()->Position() - GetTransform()->Position();
                dir.y = 0.0f;
                m_TargetDir = dir;
            }
            break;
        case State::GO_TO_HOUSE:
            // Without a house the walk counts as finished, and WAITING_REPAIRED then holds the
            // worker, since it needs a house to go on.
            if (!house || GoToTarget(house->GetWorkerTarget())) ChangeState(State::WAITING_REPAIRED);
            break;
        case State::WAITING_REPAIRED:
            // A full grid also keeps the worker here; WAITING_FULL is entered only after a
            // delivery.
            if (m_IsRevived && house && house->IsRepaired() && house->CanAddCurrency()) ChangeState(State::GO_TO_EXPLOITABLE);
            break;
        case State::WAITING_FULL:
            if (house && house->CanAddCurrency()) ChangeState(State::GO_TO_EXPLOITABLE);
            break;
        case State::GO_TO_EXPLOITABLE:
            // GoToTarget moves the worker as it is asked, so this call on every frame is the walk
            // itself. Without a node the worker stays where it is.
            if (node && GoToTarget(node->GetTriggerPosition())) ChangeState(State::COLLECT);
            break;
        case State::COLLECT:
            if (m_CurrentTool && node && !node->CanBeGrinded()) {
                SetTrigger("Working");
                DestroyTool(m_CurrentTool);
            }
            // A duration of zero or less, such as a bonus factor of 0 gives, finishes at once and
            // never reaches the division. With 4 seconds, exactly 4.0 elapsed gives a ratio of 1.0
            // and work goes on; the first frame beyond that ends it.
            if (m_RCollectDuration <= 0.0f || (now - m_Time) / m_RCollectDuration > 1.0f) {
                CurrencyData* data = m_CurrencyData.Get();
                Currency* item = nullptr;
                if (data && data->m_Prefab) {
                    engine::Transform* spot = m_CurrencySpot ? m_CurrencySpot.Get() : GetTransform();
                    item = engine::Instantiate(data->m_Prefab, spot);
                    if (item) {
                        // As a child of the spot the item travels home with the worker; resetting
                        // its local pose places it exactly on the spot, whatever pose the prefab
                        // has.
                        item->GetTransform()->SetLocalPosition(Vector3::Zero());
                        item->GetTransform()->SetLocalRotation(engine::Quaternion::Identity());
                        item->EnableBase(false);
                        item->SetInteractable(false);
                    }
                }
                // May be null when there is no data or prefab. The worker still walks home and the
                // delivery is skipped, so the cycle does not stall.
                m_Currency = item;
                ChangeState(State::RETURN_TO_WORKER_HOUSE);
            }
            break;
        case State::RETURN_TO_WORKER_HOUSE:
            if (!house) break;
            if (GoToTarget(house->GetTransform()->Position())) {
                if (Currency* item = m_Currency.Get()) {
                    // Detached before the handover, so that the item stops following the worker.
                    item->GetTransform()->SetParent(nullptr, true);
                    house->AddCurrency(item);
                }
                m_Currency = nullptr;
                // Asked after the drop, so the answer reflects the grid as this delivery left it.
                ChangeState(house->CanAddCurrency() ? State::GO_TO_EXPLOITABLE : State::WAITING_FULL);
            }
            break;
        case State::GO_TO_SPACESHIP: break;
    }
    // A squared length of 0.1 is a length of about 0.32; shorter directions, including the zero
    // GoToTarget can leave on arrival, keep the current facing.
    if (m_TargetDir.SqrMagnitude() > 0.1f) WorkerMotion::TurnTowards(GetTransform(), m_TargetDir);
}

// --- Walking --------------------------------------------------------------------------------

bool Revivable_Worker::GoToTarget(Vector3 _Target) {
    // Takes at most one step or one corner per call and returns true only when no corner is left.
    // At speed 3 and a frame of 0.02 seconds the step is 0.06: from 0.1 away the worker moves to
    // 0.04, the next call snaps it onto the corner, and if that was the last one, arrival is
    // reported on the call after.
    engine::Transform* tr = GetTransform();
    if (m_NeedToComputePath) {
        engine::NavMeshPath path;
        // A negative answer is still accepted when the path has corners, so the worker walks as
        // far as they lead. An invalid path is refused, and the request stays open for the next
        // frame.
        if (std::optional<bool> found = WorkerMotion::CalculatePath(tr->Position(), _Target, path);
            found && (*found || !path.Corners().empty())) {
            if (path.Status() == engine::NavMeshPathStatus::PathInvalid) {
                engine::Debug::LogError("Invalid path found, recompute next frame");
                return false;
            }
            m_Path = path;
            // Reset together with the path: an old index would skip the first corners of the new
            // one.
            m_PathIndex = 0;
            m_NeedToComputePath = false;
        }
    }
    const std::vector<Vector3>& corners = m_Path.Corners();
    if (corners.empty()) return false;  // no path known yet: stay
    while (m_PathIndex < static_cast<int32_t>(corners.size())) {
        const Vector3 corner = corners[static_cast<size_t>(m_PathIndex)];
        // Measured flat, so height never delays reaching a corner. The worker's own height stays
        // the same while stepping and changes only when it snaps to a corner.
        Vector3 flat = corner - tr->Position();
        flat.y = 0.0f;
        const float d = flat.Magnitude();
        const float step = m_Speed * engine::Time::DeltaTime();
        if (d - step > 0.0f) {
            const Vector3 dir = flat / d;
            tr->SetPosition(tr->Position() + dir * step);
            m_TargetDir = dir;
            return false;
        }
        tr->SetPosition(corner);
        ++m_PathIndex;
        return false;
    }
    // The target may lie beyond the last corner, so the worker ends up facing it; when it already
    // stands there, a zero direction means no turn.
    Vector3 dir = _Target - tr->Position();
    m_TargetDir = dir.Magnitude() < 0.00001f ? Vector3::Zero() : dir;
    return true;
}

// --- Grinder --------------------------------------------------------------------------------

void Revivable_Worker::GrindHit() {
    // Hits do not produce the carried item; the COLLECT timer in Update does.
    if (GrindCurrency* node = m_Grindable.Get()) node->GrindHitPassive(GetTransform()->Position());
}


// Lists the designer-set fields only; Awake and the state changes build up the run-time ones.
void Revivable_Worker::Fields(engine::FieldVisitor& _Visitor) {
    Revivable::Fields(_Visitor);
    _Visitor.Field("m_Renderer", m_Renderer);
    _Visitor.Field("m_Animator", m_Animator);
    _Visitor.Field("m_House", m_House);
    _Visitor.Field("m_Grindable", m_Grindable);
    _Visitor.Field("m_DeadProps", m_DeadProps);
    _Visitor.Field("m_ReviveProps", m_ReviveProps);
    _Visitor.Field("m_CurrencySpot", m_CurrencySpot);
    _Visitor.Field("m_RightHandTr", m_RightHandTr);
    _Visitor.Field("m_Speed", m_Speed);
    _Visitor.Field("m_CollectDuration", m_CollectDuration);
    _Visitor.Field("m_BubbleRadius", m_BubbleRadius);
    _Visitor.Field("m_HelpFrequencyRange", m_HelpFrequencyRange);
    _Visitor.Field("m_HelpEmoji", m_HelpEmoji);
    _Visitor.Field("m_SavedEmoji", m_SavedEmoji);
    _Visitor.Field("m_SavedFX", m_SavedFX);
}

GrindCurrency* Revivable_Worker::GrindNode() const { return m_Grindable.Get(); }

engine::Animator* Revivable_Worker::GrindAnimator() const { return m_Animator.Get(); }
