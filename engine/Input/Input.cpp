#include "engine/Input/Input.h"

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

constexpr size_t c_KeySlots = 512;
constexpr int32_t c_MouseButtons = 3;

struct InputState {
    Subscription hook;
    std::shared_ptr<IInputSource> source;
    std::vector<InputEvent> pending;  // spread to the next frame
    std::vector<Touch> touches;
    std::vector<int32_t> ignoredFingers;  // extra fingers while multi-touch is off
    bool multiTouch = true;
    bool simulateMouse = true;
    bool mousePresent = false;
    Vector3 mousePosition;
    std::array<bool, c_MouseButtons> mouseHeld{}, mouseDown{}, mouseUp{};
    bool touchMouseHeld = false, touchMouseDown = false, touchMouseUp = false;
    Vector2 scroll;
    std::bitset<c_KeySlots> keysHeld, keysDown, keysUp;
};

InputState& S() {
    static InputState state;
    return state;
}

size_t KeySlot(KeyCode key) {
    auto v = static_cast<int32_t>(key);
    return v > 0 && static_cast<size_t>(v) < c_KeySlots ? static_cast<size_t>(v) : 0;
}

bool ValidButton(int32_t button) { return button >= 0 && button < c_MouseButtons; }

Touch* FindTouch(int32_t finger) {
    for (Touch& t : S().touches)
        if (t.fingerId == finger) return &t;
    return nullptr;
}

bool IsOver(const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }

bool Ignored(int32_t finger) {
    auto& list = S().ignoredFingers;
    return std::find(list.begin(), list.end(), finger) != list.end();
}

// Applies one event; false when it must wait for the next frame.
bool Apply(const InputEvent& e) {
    InputState& s = S();
    switch (e.type) {
        case InputEventType::TouchDown: {
            if (Ignored(e.id)) return true;
            if (Touch* t = FindTouch(e.id)) {
                if (IsOver(*t)) return false;  // the same finger again: next frame
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
                if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
                return true;
            }
            if (!s.multiTouch && !s.touches.empty()) {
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
            if (Ignored(e.id)) return true;
            Touch* t = FindTouch(e.id);
            if (!t || IsOver(*t)) return true;
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            return true;
        }
        case InputEventType::TouchUp:
        case InputEventType::TouchCancel: {
            if (Ignored(e.id)) {
                std::erase(s.ignoredFingers, e.id);
                return true;
            }
            Touch* t = FindTouch(e.id);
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

bool Input::EnsureAttached() {
    InputState& s = S();
    if (s.hook.Active()) return true;
    Runtime* runtime = Runtime::TryCurrent();
    if (!runtime) return false;
    s = InputState{};  // a new runtime starts clean
    s.hook = runtime->AddHook(FrameStage::BeforeUpdate, [] { Input::Update(); }, c_HookOrder);
    return true;
}

void Input::Update() {
    InputState& s = S();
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
    events.swap(s.pending);
    if (s.source) {
        try {
            s.source->Poll(events);
        } catch (const std::exception& e) {
            Debug::LogError(std::string("Input source failed: ") + e.what());
        }
    }
    for (size_t i = 0; i < events.size(); ++i) {
        if (Apply(events[i])) continue;
        s.pending.assign(events.begin() + static_cast<std::ptrdiff_t>(i), events.end());
        break;
    }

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
        s.touchMouseHeld = false;
        s.touchMouseUp = true;
    }
}

int32_t Input::TouchCount() {
    EnsureAttached();
    return static_cast<int32_t>(S().touches.size());
}

Touch Input::GetTouch(int32_t index) {
    EnsureAttached();
    const auto& touches = S().touches;
    if (index < 0 || static_cast<size_t>(index) >= touches.size()) {
        Debug::LogError("Input::GetTouch index " + std::to_string(index) + " out of range (" +
                        std::to_string(touches.size()) + " touches)");
        return Touch{};
    }
    return touches[static_cast<size_t>(index)];
}

const std::vector<Touch>& Input::Touches() {
    EnsureAttached();
    return S().touches;
}

bool Input::MultiTouchEnabled() {
    EnsureAttached();
    return S().multiTouch;
}

void Input::SetMultiTouchEnabled(bool enabled) {
    EnsureAttached();
    S().multiTouch = enabled;
}

bool Input::SimulateMouseWithTouches() {
    EnsureAttached();
    return S().simulateMouse;
}

void Input::SetSimulateMouseWithTouches(bool simulate) {
    EnsureAttached();
    S().simulateMouse = simulate;
}

Vector3 Input::MousePosition() {
    EnsureAttached();
    return S().mousePosition;
}

bool Input::MousePresent() {
    EnsureAttached();
    return S().mousePresent;
}

bool Input::GetMouseButton(int32_t button) {
    EnsureAttached();
    if (!ValidButton(button)) return false;
    return S().mouseHeld[static_cast<size_t>(button)] || (button == 0 && S().touchMouseHeld);
}

bool Input::GetMouseButtonDown(int32_t button) {
    EnsureAttached();
    if (!ValidButton(button)) return false;
    return S().mouseDown[static_cast<size_t>(button)] || (button == 0 && S().touchMouseDown);
}

bool Input::GetMouseButtonUp(int32_t button) {
    EnsureAttached();
    if (!ValidButton(button)) return false;
    return S().mouseUp[static_cast<size_t>(button)] || (button == 0 && S().touchMouseUp);
}

Vector2 Input::MouseScrollDelta() {
    EnsureAttached();
    return S().scroll;
}

bool Input::GetKey(KeyCode key) {
    EnsureAttached();
    size_t k = KeySlot(key);
    return k != 0 && S().keysHeld[k];
}

bool Input::GetKeyDown(KeyCode key) {
    EnsureAttached();
    size_t k = KeySlot(key);
    return k != 0 && S().keysDown[k];
}

bool Input::GetKeyUp(KeyCode key) {
    EnsureAttached();
    size_t k = KeySlot(key);
    return k != 0 && S().keysUp[k];
}

bool Input::AnyKey() {
    EnsureAttached();
    const InputState& s = S();
    return s.keysHeld.any() || std::any_of(s.mouseHeld.begin(), s.mouseHeld.end(), [](bool b) { return b; }) ||
           s.touchMouseHeld;
}

bool Input::AnyKeyDown() {
    EnsureAttached();
    const InputState& s = S();
    return s.keysDown.any() || std::any_of(s.mouseDown.begin(), s.mouseDown.end(), [](bool b) { return b; }) ||
           s.touchMouseDown;
}

void Input::SetSource(std::shared_ptr<IInputSource> source) {
    if (!EnsureAttached()) {
        Debug::LogError("Input::SetSource needs a running engine runtime");
        return;
    }
    S().source = std::move(source);
}

IInputSource* Input::Source() {
    EnsureAttached();
    return S().source.get();
}

}  // namespace engine
