/*
 * Plays queued input back as an input source: the builder calls append frames to m_frames, and
 * each Poll hands over the front one and drops it. m_fingers holds where each pressed finger will
 * be once the queue has played, not where Input sees it now, so calls can be chained ahead of
 * time. Drags, lifts and cancels need a finger that TouchDown has put there first.
 */
#include "engine/Input/ScriptedInput.h"

#include <string>

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Input/Input.h"
#include "engine/UI/UIInspector.h"

namespace engine {

std::shared_ptr<ScriptedInput> ScriptedInput::Install() {
    auto script = std::make_shared<ScriptedInput>();
    // Input and the caller share ownership of the script. Without a runtime SetSource logs an
    // error and the script comes back unattached.
    Input::SetSource(script);
    return script;
}

void ScriptedInput::Poll(std::vector<InputEvent>& events) {
    if (m_frames.empty()) return;
    for (InputEvent& e : m_frames.front()) events.push_back(e);
    m_frames.pop_front();
}

void ScriptedInput::Frame(InputEvent e) { m_frames.push_back({e}); }

ScriptedInput& ScriptedInput::TouchDown(const Vector2& position, int32_t finger) {
    // The press is still queued after the warning; Input treats a down from a live finger as a
    // move.
    if (m_fingers.count(finger)) Debug::LogWarning("ScriptedInput: finger " + std::to_string(finger) + " is already down");
    m_fingers[finger] = position;
    Frame(InputEvent{InputEventType::TouchDown, finger, position, KeyCode::None});
    return *this;
}

ScriptedInput& ScriptedInput::DragTo(const Vector2& position, int32_t frames, int32_t finger) {
    auto it = m_fingers.find(finger);
    if (it == m_fingers.end()) {
        Debug::LogError("ScriptedInput: DragTo with finger " + std::to_string(finger) + " not down; ignored");
        return *this;
    }
    if (frames < 1) frames = 1;
    const Vector2 from = it->second;
    for (int32_t i = 1; i <= frames; ++i) {
        // Dragging x from 0 to 100 in 4 frames gives 25, 50, 75 and 100. The last step uses the
        // target itself, so rounding cannot leave the finger short of it.
        Vector2 p = i == frames ? position : Vector2::LerpUnclamped(from, position, static_cast<float>(i) / static_cast<float>(frames));
        Frame(InputEvent{InputEventType::TouchMove, finger, p, KeyCode::None});
    }
    it->second = position;
    return *this;
}

ScriptedInput& ScriptedInput::TouchUp(int32_t finger) {
    auto it = m_fingers.find(finger);
    if (it == m_fingers.end()) {
        Debug::LogError("ScriptedInput: TouchUp with finger " + std::to_string(finger) + " not down; ignored");
        return *this;
    }
    Frame(InputEvent{InputEventType::TouchUp, finger, it->second, KeyCode::None});
    m_fingers.erase(it);
    return *this;
}

ScriptedInput& ScriptedInput::TouchCancel(int32_t finger) {
    auto it = m_fingers.find(finger);
    // Unlike TouchUp, cancelling a finger that is not down does nothing and logs nothing.
    if (it == m_fingers.end()) return *this;
    Frame(InputEvent{InputEventType::TouchCancel, finger, it->second, KeyCode::None});
    m_fingers.erase(it);
    return *this;
}

ScriptedInput& ScriptedInput::TapAt(const Vector2& position, int32_t finger) {
    TouchDown(position, finger);
    return TouchUp(finger);
}

bool ScriptedInput::Tap(std::string_view pathOrName, int32_t finger) {
    const std::string what(pathOrName);
    if (m_fingers.count(finger)) {
        Debug::LogError("ScriptedInput: cannot tap '" + what + "' with finger " + std::to_string(finger) + ", it is down");
        return false;
    }
    engine::Rect rect;
    if (GameObject* go = UI::UIInspector::FindUI(pathOrName)) {
        if (!go->ActiveInHierarchy()) {
            Debug::LogError("ScriptedInput: cannot tap '" + what + "', it is not active");
            return false;
        }
        UI::UIInspector::ScreenRect(go, rect);
    } else if (auto match = UI::UIInspector::FindElement(pathOrName)) {
        UI::UIInspector::ScreenRect(match, rect);
    } else {
        Debug::LogError("ScriptedInput: no UI object or element '" + what + "' to tap");
        return false;
    }
    // The rectangle is read now, but the touch plays after the frames already queued, so a target
    // that moves in between is tapped where it was.
    TapAt(rect.Center(), finger);
    return true;
}

ScriptedInput& ScriptedInput::Wait(int32_t frames) {
    // An empty frame still uses up one Poll. A zero or negative count queues nothing.
    for (int32_t i = 0; i < frames; ++i) m_frames.emplace_back();
    return *this;
}

ScriptedInput& ScriptedInput::MouseMove(const Vector2& position) {
    m_mouse = position;
    Frame(InputEvent{InputEventType::MouseMove, 0, position, KeyCode::None});
    return *this;
}

ScriptedInput& ScriptedInput::MouseDown(int32_t button) {
    // Carries the last MouseMove position, because Input moves the pointer to whatever position a
    // button event holds.
    Frame(InputEvent{InputEventType::MouseDown, button, m_mouse, KeyCode::None});
    return *this;
}

ScriptedInput& ScriptedInput::MouseUp(int32_t button) {
    Frame(InputEvent{InputEventType::MouseUp, button, m_mouse, KeyCode::None});
    return *this;
}

ScriptedInput& ScriptedInput::Scroll(const Vector2& delta) {
    Frame(InputEvent{InputEventType::Scroll, 0, delta, KeyCode::None});
    return *this;
}

ScriptedInput& ScriptedInput::KeyDown(KeyCode key) {
    Frame(InputEvent{InputEventType::KeyDown, 0, Vector2::Zero(), key});
    return *this;
}

ScriptedInput& ScriptedInput::KeyUp(KeyCode key) {
    Frame(InputEvent{InputEventType::KeyUp, 0, Vector2::Zero(), key});
    return *this;
}

ScriptedInput& ScriptedInput::KeyPress(KeyCode key) {
    KeyDown(key);
    return KeyUp(key);
}

}  // namespace engine
