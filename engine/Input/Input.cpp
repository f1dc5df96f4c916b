/*
 * Turns the raw events of an input source into per-frame touch, mouse and key state and answers
 * the static queries on it. Once per frame Update clears the one-frame flags, then feeds last
 * frame's leftovers and the newly polled events to Apply in order. When Apply refuses an event,
 * that event and those behind it wait in pending for the next frame. Mouse simulation runs last,
 * on the finished touch list. The queries read the current runtime's InputSystem through R(), or
 * an idle one when no runtime is running.
 */
#include "engine/Input/Input.h"

#include "engine/Input/InputSystem.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <string>

#include "engine/Debug.h"
#include "engine/Event.h"
#include "engine/Runtime.h"
#include "engine/Time.h"

namespace engine {
namespace {

constexpr size_t c_KeySlots = InputSystem::c_KeySlots;
constexpr int32_t c_MouseButtons = InputSystem::c_MouseButtons;

using InputState = InputSystem;


// Maps a key to its index in the key bitsets. Values from 1 to 511 map to themselves; zero,
// negative and larger values give slot 0, which callers treat as no key, so an odd code cannot
// index past the bitset.
size_t KeySlot(KeyCode key) {
    auto v = static_cast<int32_t>(key);
    return v > 0 && static_cast<size_t>(v) < c_KeySlots ? static_cast<size_t>(v) : 0;
}

bool ValidButton(int32_t button) { return button >= 0 && button < c_MouseButtons; }

Touch* FindTouch(InputState& s, int32_t finger) {
    for (Touch& t : s.touches)
        if (t.fingerId == finger) return &t;
    return nullptr;
}

bool IsOver(const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }

// Checked first in the touch cases, so a finger turned away while multi-touch was off stays unseen
// until it lifts, even if multi-touch is switched on meanwhile.
bool Ignored(const InputState& s, int32_t finger) {
    auto& list = s.ignoredFingers;
    return std::find(list.begin(), list.end(), finger) != list.end();
}

// Applies one event; false when it must wait for the next frame.
bool Apply(InputState& s, const InputEvent& e) {
    // Events that are dropped, such as a bad button or an unknown finger, also return true: false
    // would put them back in pending and hold up everything behind them.
    switch (e.type) {
        case InputEventType::TouchDown: {
            if (Ignored(s, e.id)) return true;
            if (Touch* t = FindTouch(s, e.id)) {
                if (IsOver(*t)) return false;  // the same finger again: next frame
                // A second down from a live finger counts as a move. The delta adds up over the
                // frame: x going from 10 to 15 to 22 gives 5 + 7 = 12.
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
                // Began is kept for the whole frame even if the finger moves, or code that looks
                // for the press would miss it.
                if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
                return true;
            }
            if (!s.multiTouch && !s.touches.empty()) {
                // A live finger shuts the newcomer out until its own up or cancel. If the list
                // holds just ended touches, the newcomer waits one frame, by which time Update has
                // removed them.
                bool anyLive = std::any_of(s.touches.begin(), s.touches.end(), [](const Touch& t) { return !IsOver(t); });
                if (!anyLive) return false;  // the previous finger ends this frame
                s.ignoredFingers.push_back(e.id);
                return true;
            }
            Touch t;
            t.fingerId = e.id;
            t.position = e.position;
            t.rawPosition = e.position;
            t.deltaTime = Time::UnscaledDeltaTime();
            t.phase = TouchPhase::Began;
            s.touches.push_back(t);
            return true;
        }
        case InputEventType::TouchMove: {
            if (Ignored(s, e.id)) return true;
            Touch* t = FindTouch(s, e.id);
            if (!t || IsOver(*t)) return true;
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            return true;
        }
        case InputEventType::TouchUp:
        case InputEventType::TouchCancel: {
            if (Ignored(s, e.id)) {
                std::erase(s.ignoredFingers, e.id);
                return true;
            }
            Touch* t = FindTouch(s, e.id);
            if (!t || IsOver(*t)) return true;
            if (t->phase == TouchPhase::Began) return false;  // let the press be seen first
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            t->phase = e.type == InputEventType::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
            return true;
        }
        case InputEventType::MouseMove:
            s.mousePresent = true;
            s.mousePosition = Vector3(e.position.x, e.position.y, 0.0f);
            return true;
        case InputEventType::MouseDown: {
            if (!ValidButton(e.id)) return true;
            auto b = static_cast<size_t>(e.id);
            if (s.mouseUp[b]) return false;
            s.mousePresent = true;
            // The position is taken before the held check, so a repeated press still moves the
            // pointer without raising mouseDown again.
            s.mousePosition = Vector3(e.position.x, e.position.y, 0.0f);
            if (s.mouseHeld[b]) return true;
            s.mouseHeld[b] = s.mouseDown[b] = true;
            return true;
        }
        case InputEventType::MouseUp: {
            if (!ValidButton(e.id)) return true;
            auto b = static_cast<size_t>(e.id);
            if (s.mouseDown[b]) return false;
            s.mousePresent = true;
            s.mousePosition = Vector3(e.position.x, e.position.y, 0.0f);
            if (!s.mouseHeld[b]) return true;
            s.mouseHeld[b] = false;
            s.mouseUp[b] = true;
            return true;
        }
        case InputEventType::Scroll:
            s.scroll += e.position;
            return true;
        case InputEventType::KeyDown: {
            size_t k = KeySlot(e.key);
            if (k == 0) return true;
            if (s.keysUp[k]) return false;
            // A repeated down of a held key, such as keyboard auto-repeat, is swallowed, so
            // keysDown marks just the first one.
            if (s.keysHeld[k]) return true;
            s.keysHeld[k] = s.keysDown[k] = true;
            return true;
        }
        case InputEventType::KeyUp: {
            size_t k = KeySlot(e.key);
            if (k == 0) return true;
            if (s.keysDown[k]) return false;
            if (!s.keysHeld[k]) return true;
            s.keysHeld[k] = false;
            s.keysUp[k] = true;
            return true;
        }
    }
    return true;
}

}  // namespace

InputSystem::InputSystem(Runtime& runtime) {
    m_hook = runtime.AddHook(FrameStage::BeforeUpdate, [this] { Update(); }, Input::c_HookOrder);
}

InputSystem* InputSystem::Current() {
    Runtime* runtime = Runtime::TryCurrent();
    return runtime ? &runtime->GetSystem<InputSystem>() : nullptr;
}

// Ended touches and one-frame flags must be cleared before new events come in, because Apply
// decides from them whether an event has to wait.
void InputSystem::Update() {
    InputState& s = *this;
    std::erase_if(s.touches, IsOver);
    const float dt = Time::UnscaledDeltaTime();
    for (Touch& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2::Zero();
        t.deltaTime = dt;
    }
    s.mouseDown.fill(false);
    s.mouseUp.fill(false);
    s.touchMouseDown = s.touchMouseUp = false;
    s.keysDown.reset();
    s.keysUp.reset();
    s.scroll = Vector2::Zero();

    std::vector<InputEvent> events;
    // Leftovers go in front because they are older than what Poll appends. The swap also empties
    // pending.
    events.swap(s.pending);
    if (s.source) {
        try {
            s.source->Poll(events);
        } catch (const std::exception& e) {
            Debug::LogError(std::string("Input source failed: ") + e.what());
        }
    }
    for (size_t i = 0; i < events.size(); ++i) {
        if (Apply(s, events[i])) continue;
        // Keeping the whole tail preserves the order across devices. If one poll brings down, up,
        // down for a key, frame 1 shows the press, frame 2 the release and frame 3 the second
        // press.
        s.pending.assign(events.begin() + static_cast<std::ptrdiff_t>(i), events.end());
        break;
    }

    // The front touch is the oldest one in the list, and its Began presses button 0. A finger that
    // was already down when it becomes the front is past Began, so it moves the pointer without
    // pressing.
    if (s.simulateMouse && !s.touches.empty()) {
        const Touch& primary = s.touches.front();
        s.mousePosition = Vector3(primary.position.x, primary.position.y, 0.0f);
        if (primary.phase == TouchPhase::Began) {
            s.touchMouseDown = true;
            s.touchMouseHeld = true;
        } else if (IsOver(primary) && s.touchMouseHeld) {
            s.touchMouseUp = true;
            s.touchMouseHeld = false;
        }
    } else if (s.touchMouseHeld) {
        // When simulation is switched off mid-press, the button still gets one release frame
        // instead of staying held.
        s.touchMouseHeld = false;
        s.touchMouseUp = true;
    }
}

// Queries without a running runtime read this empty state.
const InputSystem& IdleInput() {
    // Never deleted, so a query made during program exit still has a state to read. Its settings
    // keep their defaults: multi-touch and mouse simulation read as on.
    static const InputSystem* idle = new InputSystem();
    return *idle;
}

namespace {
const InputSystem& R() {
    InputSystem* s = InputSystem::Current();
    return s ? *s : IdleInput();
}
}  // namespace

int32_t Input::TouchCount() {
    return static_cast<int32_t>(R().touches.size());
}

Touch Input::GetTouch(int32_t index) {
    const auto& touches = R().touches;
    if (index < 0 || static_cast<size_t>(index) >= touches.size()) {
        Debug::LogError("Input::GetTouch index " + std::to_string(index) + " out of range (" +
                        std::to_string(touches.size()) + " touches)");
        return Touch{};
    }
    return touches[static_cast<size_t>(index)];
}

const std::vector<Touch>& Input::Touches() {
    return R().touches;
}

bool Input::MultiTouchEnabled() {
    return R().multiTouch;
}

void Input::SetMultiTouchEnabled(bool enabled) {
    // Ignored without a runtime. Switching it off leaves touches already in the list alone and
    // affects later presses.
    if (InputSystem* s = InputSystem::Current()) s->multiTouch = enabled;
}

bool Input::SimulateMouseWithTouches() {
    return R().simulateMouse;
}

void Input::SetSimulateMouseWithTouches(bool simulate) {
    if (InputSystem* s = InputSystem::Current()) s->simulateMouse = simulate;
}

Vector3 Input::MousePosition() {
    return R().mousePosition;
}

bool Input::MousePresent() {
    return R().mousePresent;
}

bool Input::GetMouseButton(int32_t button) {
    if (!ValidButton(button)) return false;
    // The simulated button has its own flags, so lifting a finger does not release a real primary
    // button that is still held.
    return R().mouseHeld[static_cast<size_t>(button)] || (button == 0 && R().touchMouseHeld);
}

bool Input::GetMouseButtonDown(int32_t button) {
    if (!ValidButton(button)) return false;
    return R().mouseDown[static_cast<size_t>(button)] || (button == 0 && R().touchMouseDown);
}

bool Input::GetMouseButtonUp(int32_t button) {
    if (!ValidButton(button)) return false;
    return R().mouseUp[static_cast<size_t>(button)] || (button == 0 && R().touchMouseUp);
}

Vector2 Input::MouseScrollDelta() {
    return R().scroll;
}

bool Input::GetKey(KeyCode key) {
    size_t k = KeySlot(key);
    return k != 0 && R().keysHeld[k];
}

bool Input::GetKeyDown(KeyCode key) {
    size_t k = KeySlot(key);
    return k != 0 && R().keysDown[k];
}

bool Input::GetKeyUp(KeyCode key) {
    size_t k = KeySlot(key);
    return k != 0 && R().keysUp[k];
}

bool Input::AnyKey() {
    const InputState& s = R();
    // Mouse buttons count as keys here, the simulated one included.
    return s.keysHeld.any() || std::any_of(s.mouseHeld.begin(), s.mouseHeld.end(), [](bool b) { return b; }) ||
           s.touchMouseHeld;
}

bool Input::AnyKeyDown() {
    const InputState& s = R();
    return s.keysDown.any() || std::any_of(s.mouseDown.begin(), s.mouseDown.end(), [](bool b) { return b; }) ||
           s.touchMouseDown;
}

void Input::SetSource(std::shared_ptr<IInputSource> source) {
    InputSystem* s = InputSystem::Current();
    if (!s) {
        Debug::LogError("Input::SetSource needs a running engine runtime");
        return;
    }
    // Replaces the source alone: events waiting in pending and keys still held carry over.
    s->source = std::move(source);
}

IInputSource* Input::Source() {
    return R().source.get();
}

}  // namespace engine
