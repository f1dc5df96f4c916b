/*
 * Turns touches or the mouse into pointer events on scene objects. Each frame the current system
 * raycasts for each pointer and keeps the topmost hit, then handles press and release, hover
 * changes and dragging, in that order. What must last between frames, such as the pressed object,
 * the drag target and the hovered objects, lives in one PointerEventData per pointer id, with -1
 * for the mouse. Handlers run in the middle of this and may destroy objects or disable the system,
 * so objects are held through Ref and read again, and forgetting the pointers is put off until
 * processing ends.
 */
#include "engine/UI/EventSystem.h"

#include <algorithm>
#include <limits>
#include <numeric>

#include "engine/Input/Input.h"
#include "engine/Ref.h"
#include "engine/Time.h"
#include "engine/TypeRegistration.h"
#include "engine/UI/BaseRaycaster.h"
#include "engine/UI/EventHandlers.h"
#include "engine/UI/ExecuteEvents.h"
#include "engine/UI/UISystem.h"
#include "engine/rendering/Camera.h"

namespace engine::UI {
namespace {

// Without a UISystem the fallback list is emptied on each call, so nothing stays registered and
// Current() returns null.
std::vector<Ref<EventSystem>>& Systems() {
    static std::vector<Ref<EventSystem>> none;  // without a runtime
    UISystem* ui = UISystem::Current();
    if (!ui) {
        none.clear();
        return none;
    }
    return ui->eventSystems;
}

// The nearest object that is the first or a parent of it and a parent-or-self of the second.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
    // A null result makes the exit and enter walks in HandlePointerExitAndEnter run all the way to
    // the root.
    if (!a || !b) return nullptr;
    for (Transform* t = a->GetTransform(); t; t = t->Parent())
        if (b->GetTransform()->IsChildOf(t)) return t->GetGameObject();
    return nullptr;
}

// The sort values of one hit, filled by position in RaycastAll, so the order of the fields must
// match the initializer there.
struct SortKey {
    float cameraDepth;
    int32_t sortOrderPriority;
    int32_t renderOrderPriority;
    int32_t sortingLayer;
    int32_t sortingOrder;
    float rootDistance;
    int32_t rootId;
    int32_t depth;
    float distance;
    float index;
    int32_t moduleId;
};

}  // namespace

// The system that was enabled first is in charge; when it is disabled it leaves the list and the
// next one takes over.
EventSystem* EventSystem::Current() {
    auto& list = Systems();
    std::erase_if(list, [](const Ref<EventSystem>& r) { return !r; });
    return list.empty() ? nullptr : list.front().Get();
}

void EventSystem::OnEnable() {
    auto& list = Systems();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.emplace_back(this);
}

void EventSystem::OnDisable() {
    std::erase_if(Systems(), [this](const Ref<EventSystem>& r) { return !r || r.Get() == this; });
    // Pointers are forgotten: a later enable starts with no press in progress. (Not while a
    // handler called from Process runs: it holds one of them.)
    if (m_processing) {
        m_forgetPointers = true;
    } else {
        m_pointers.clear();
    }
    m_lastClicks.clear();
}

void EventSystem::Update() {
    if (Current() == this) Process();
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& raycastResults) {
    raycastResults.clear();
    for (BaseRaycaster* raycaster : BaseRaycaster::All()) {
        if (!raycaster->IsActiveAndEnabled()) continue;
        raycaster->Raycast(eventData, raycastResults);
    }
    // Zero or one hit needs no ordering.
    if (raycastResults.size() < 2) return;

    // One total order over precomputed keys (raycasters answer a few hits each).
    std::map<const BaseRaycaster*, float> rootDistance;
    // Groups hits by root raycaster and gives each group its nearest distance. With hits at 5 and
    // 3 under root A and one at 4 under root B, both A hits use 3 and, if the earlier keys tie,
    // come before B's.
    for (const RaycastResult& r : raycastResults) {
        const BaseRaycaster* root = r.module ? r.module->RootRaycaster() : nullptr;
        auto [it, inserted] = rootDistance.emplace(root, r.distance);
        if (!inserted) it->second = std::min(it->second, r.distance);
    }
    std::vector<SortKey> keys;
    keys.reserve(raycastResults.size());
    for (const RaycastResult& r : raycastResults) {
        const BaseRaycaster* m = r.module.Get();
        const BaseRaycaster* root = m ? m->RootRaycaster() : nullptr;
        Camera* camera = m ? m->EventCamera() : nullptr;
        // No camera counts as infinite depth, so such hits, for example those of a UIDocument,
        // come before hits seen through a camera.
        keys.push_back(SortKey{camera ? camera->Depth() : std::numeric_limits<float>::infinity(),
                               m ? m->SortOrderPriority() : std::numeric_limits<int32_t>::min(),
                               m ? m->RenderOrderPriority() : std::numeric_limits<int32_t>::min(), r.sortingLayer,
                               r.sortingOrder, rootDistance[root], root ? root->GetInstanceID() : 0, r.depth,
                               r.distance, r.index, m ? m->GetInstanceID() : 0});
    }
    std::vector<size_t> order(raycastResults.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Priorities, orders, ids and depths sort high to low, distances and index low to high. The
    // root id is compared before depth, so depth only decides between hits of the same root and
    // groups at equal distance do not mix. Complete ties keep the order in which the raycasters
    // answered.
    std::stable_sort(order.begin(), order.end(), [&](size_t ia, size_t ib) {
        const SortKey& a = keys[ia];
        const SortKey& b = keys[ib];
        if (a.cameraDepth != b.cameraDepth) return a.cameraDepth > b.cameraDepth;
        if (a.sortOrderPriority != b.sortOrderPriority) return a.sortOrderPriority > b.sortOrderPriority;
        if (a.renderOrderPriority != b.renderOrderPriority) return a.renderOrderPriority > b.renderOrderPriority;
        if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        if (a.rootDistance != b.rootDistance) return a.rootDistance < b.rootDistance;
        if (a.rootId != b.rootId) return a.rootId > b.rootId;
        if (a.depth != b.depth) return a.depth > b.depth;
        if (a.distance != b.distance) return a.distance < b.distance;
        if (a.moduleId != b.moduleId) return a.moduleId > b.moduleId;
        return a.index < b.index;
    });
    std::vector<RaycastResult> sorted;
    sorted.reserve(order.size());
    for (size_t i : order) sorted.push_back(raycastResults[i]);
    raycastResults.swap(sorted);
}

bool EventSystem::IsPointerOverGameObject() const {
    for (const auto& [id, data] : m_pointers)
        if (data.pointerEnter) return true;
    return false;
}

bool EventSystem::IsPointerOverGameObject(int32_t pointerId) const {
    const PointerEventData* data = GetPointerData(pointerId);
    return data && data->pointerEnter;
}

// The result points into m_pointers, so it should not be kept: a finger's entry is erased when the
// finger lifts.
const PointerEventData* EventSystem::GetPointerData(int32_t pointerId) const {
    auto it = m_pointers.find(pointerId);
    return it == m_pointers.end() ? nullptr : &it->second;
}

PointerEventData& EventSystem::Pointer(int32_t id, bool& created) {
    auto it = m_pointers.find(id);
    created = it == m_pointers.end();
    if (created) {
        it = m_pointers.emplace(id, PointerEventData(this)).first;
        it->second.pointerId = id;
        // A finger's data is erased on release, so a new touch with the same id takes up its last
        // click here; without this a second tap would start counting at 1 again. The created flag
        // tells callers that there is no earlier position to take a delta from.
        if (auto last = m_lastClicks.find(id); last != m_lastClicks.end()) {
            it->second.lastPress = last->second.press;
            it->second.clickTime = last->second.time;
            it->second.clickCount = last->second.count;
        }
    }
    return it->second;
}

// RaycastAll sorts topmost first, so the front hit is the one the pointer acts on.
void EventSystem::Raycast(PointerEventData& data) {
    RaycastAll(data, m_results);
    if (m_results.empty()) {
        data.pointerCurrentRaycast.Clear();
    } else {
        data.pointerCurrentRaycast = m_results.front();
    }
}

void EventSystem::Process() {
    // ProcessPointers holds a reference into m_pointers while handlers run. The flag makes
    // OnDisable leave the map alone during that time, and the clearing is made up for below.
    m_processing = true;
    ProcessPointers();
    m_processing = false;
    if (m_forgetPointers) {
        m_pointers.clear();
        m_forgetPointers = false;
    }
}

void EventSystem::ProcessPointers() {
    const std::vector<Touch>& touches = Input::Touches();
    // Touches take precedence: while there are any, the mouse is not processed, though its entry
    // (-1) is kept.
    if (!touches.empty()) {
        // Fingers no longer reported (a source that was reset) are dropped.
        for (auto it = m_pointers.begin(); it != m_pointers.end();) {
            bool live = it->first == -1 || std::any_of(touches.begin(), touches.end(), [&](const Touch& t) {
                                               return t.fingerId == it->first;
                                           });
            it = live ? std::next(it) : m_pointers.erase(it);
        }
        std::vector<Touch> copy = touches;  // handlers may read Input; keep our own
        for (const Touch& t : copy) ProcessTouch(t);
        return;
    }
    if (Input::MousePresent()) ProcessMouse();
}

void EventSystem::ProcessTouch(const Touch& touch) {
    bool created = false;
    PointerEventData& data = Pointer(touch.fingerId, created);
    const bool pressed = touch.phase == TouchPhase::Began;
    const bool released = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
    // A new touch has no previous position, and a press starts a fresh movement, so both begin
    // with a zero delta.
    data.delta = (created || pressed) ? Vector2::Zero() : touch.position - data.position;
    data.position = touch.position;
    data.button = InputButton::Left;
    Raycast(data);
    ProcessPress(data, pressed, released, true);
    if (released) {
        // Kept so that a quick second tap of the same finger counts as a double click.
        m_lastClicks[touch.fingerId] = LastClick{data.lastPress, data.clickTime, data.clickCount};
        // Erasing the entry ends the life of data, so the click is saved before this and the
        // function returns right after it.
        m_pointers.erase(touch.fingerId);
        return;
    }
    ProcessMove(data);
    ProcessDrag(data);
}

void EventSystem::ProcessMouse() {
    bool created = false;
    PointerEventData& data = Pointer(-1, created);
    Vector3 mouse = Input::MousePosition();
    Vector2 position(mouse.x, mouse.y);
    // The mouse entry stays between frames, which gives the movement: from (100, 50) to (104, 50)
    // the delta is (4, 0).
    data.delta = created ? Vector2::Zero() : position - data.position;
    data.position = position;
    data.scrollDelta = Input::MouseScrollDelta();
    data.button = InputButton::Left;
    Raycast(data);
    ProcessPress(data, Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0), false);
    ProcessMove(data);
    ProcessDrag(data);
}

// Press and release are separate blocks, and both run when a quick click begins and ends within
// one frame. The raycast must be up to date, since it decides who gets the press and whether a
// release counts as a click.
void EventSystem::ProcessPress(PointerEventData& data, bool pressed, bool released, bool isTouch) {
    GameObject* current = data.pointerCurrentRaycast.gameObject.Get();
    if (pressed) {
        data.eligibleForClick = true;
        data.delta = Vector2::Zero();
        data.dragging = false;
        data.useDragThreshold = true;
        data.pressPosition = data.position;
        data.pointerPressRaycast = data.pointerCurrentRaycast;
        // A finger does not hover before it lands, so the enter events are sent here, ahead of the
        // press.
        if (isTouch && data.pointerEnter.Get() != current) HandlePointerExitAndEnter(data, current);

        GameObject* pressedObject =
            ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(current, data, &IPointerDownHandler::OnPointerDown);
        // An object that handles clicks but not presses still has to become the pressed object, or
        // the release could not match it.
        if (!pressedObject) pressedObject = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);

        const float now = Time::UnscaledTime();
        // Presses on the same object, each less than c_DoubleClickTime after the one before, count
        // 1, 2, 3. Another object or a longer wait starts again at 1.
        if (pressedObject && pressedObject == data.lastPress.Get() && now - data.clickTime < c_DoubleClickTime) {
            ++data.clickCount;
        } else {
            data.clickCount = 1;
        }
        data.clickTime = now;
        if (data.pointerPress.Get() != pressedObject) data.lastPress = data.pointerPress;
        data.pointerPress = pressedObject;
        data.rawPointerPress = current;

        // The drag handler is looked up separately from the press, so a button inside a scrolling
        // area can be pressed while the area is ready to drag. It is told now, after
        // useDragThreshold was reset, so that it can turn the threshold off.
        data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(current);
        if (GameObject* drag = data.pointerDrag.Get())
            ExecuteEvents::Execute<IInitializePotentialDragHandler>(drag, data,
                                                                    &IInitializePotentialDragHandler::OnInitializePotentialDrag);
    }
    if (released) {
        GameObject* press = data.pointerPress.Get();
        if (press) ExecuteEvents::Execute<IPointerUpHandler>(press, data, &IPointerUpHandler::OnPointerUp);
        // The handler is looked up again from what is under the pointer now. Pressing a button's
        // label and releasing on its icon both lead to the button and click it; releasing
        // elsewhere does not.
        GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);
        if (press && press == clickHandler && data.eligibleForClick)
            ExecuteEvents::Execute<IPointerClickHandler>(press, data, &IPointerClickHandler::OnPointerClick);
        data.eligibleForClick = false;
        // If a drag took over the press, pointerPress is already null here, so the next press does
        // not count as a double click.
        data.lastPress = data.pointerPress;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
        if (GameObject* drag = data.pointerDrag.Get(); drag && data.dragging)
            ExecuteEvents::Execute<IEndDragHandler>(drag, data, &IEndDragHandler::OnEndDrag);
        data.dragging = false;
        data.pointerDrag = nullptr;
        // A lifted finger is over nothing, so its hover ends; a mouse goes on hovering over what
        // is below it.
        if (isTouch) {
            HandlePointerExitAndEnter(data, nullptr);
        } else if (current != data.pointerEnter.Get()) {
            HandlePointerExitAndEnter(data, current);
        }
    }
}

void EventSystem::ProcessMove(PointerEventData& data) {
    HandlePointerExitAndEnter(data, data.pointerCurrentRaycast.gameObject.Get());
}

void EventSystem::ProcessDrag(PointerEventData& data) {
    GameObject* drag = data.pointerDrag.Get();
    if (!drag || !data.IsPointerMoving()) return;
    if (!data.dragging) {
        const float threshold = static_cast<float>(m_DragThreshold);
        // Measured from where the press began, and squared to avoid a root: with a threshold of
        // 10, a move of (6, 8) gives 36 + 64 = 100 and starts the drag.
        if (!data.useDragThreshold || (data.pressPosition - data.position).SqrMagnitude() >= threshold * threshold) {
            ExecuteEvents::Execute<IBeginDragHandler>(drag, data, &IBeginDragHandler::OnBeginDrag);
            data.dragging = true;
        }
    }
    if (!data.dragging) return;
    GameObject* press = data.pointerPress.Get();
    // A drag by another object takes the pointer from the pressed one: that object gets its up
    // event now and will not be clicked on release. An object that handles both keeps its press
    // and can still be clicked.
    if (press != drag) {
        if (press) ExecuteEvents::Execute<IPointerUpHandler>(press, data, &IPointerUpHandler::OnPointerUp);
        data.eligibleForClick = false;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
    }
    // Read again because the handlers called above may have destroyed the drag target.
    if (GameObject* still = data.pointerDrag.Get())
        ExecuteEvents::Execute<IDragHandler>(still, data, &IDragHandler::OnDrag);
}

// Sends only the difference between two hover positions. Moving from Canvas/A/Button to Canvas/B
// exits Button and A, then enters B; Canvas is common to both and hears nothing.
void EventSystem::HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnterTarget) {
    GameObject* old = data.pointerEnter.Get();
    // The old target also reads as null once it is destroyed. Its surviving parents are still in
    // the hovered list and get their exit here, and those above the new target are entered again
    // below.
    if (!newEnterTarget || !old) {
        std::vector<Ref<GameObject>> hovered;
        // The list is moved out first, so the loop does not depend on what handlers do to
        // data.hovered.
        hovered.swap(data.hovered);
        for (auto& h : hovered)
            if (GameObject* go = h.Get()) ExecuteEvents::Execute<IPointerExitHandler>(go, data, &IPointerExitHandler::OnPointerExit);
        if (!newEnterTarget) {
            data.pointerEnter = nullptr;
            return;
        }
        old = nullptr;
    }
    if (old == newEnterTarget) return;
    GameObject* common = CommonRoot(old, newEnterTarget);
    if (old) {
        for (Transform* t = old->GetTransform(); t && t->GetGameObject() != common; t = t->Parent()) {
            GameObject* go = t->GetGameObject();
            ExecuteEvents::Execute<IPointerExitHandler>(go, data, &IPointerExitHandler::OnPointerExit);
            std::erase_if(data.hovered, [go](const Ref<GameObject>& h) { return !h || h.Get() == go; });
        }
    }
    data.pointerEnter = newEnterTarget;
    for (Transform* t = newEnterTarget->GetTransform(); t && t->GetGameObject() != common; t = t->Parent()) {
        GameObject* go = t->GetGameObject();
        ExecuteEvents::Execute<IPointerEnterHandler>(go, data, &IPointerEnterHandler::OnPointerEnter);
        data.hovered.emplace_back(go);
    }
}

void EventSystem::Fields(FieldVisitor& v) {
    // Only the threshold is a setting; pointers and clicks are state of the running system.
    v.Field("m_DragThreshold", m_DragThreshold);
}

}  // namespace engine::UI

OUTPOST_REGISTER_COMPONENT(engine::UI::EventSystem)
