#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/Input/IInputSource.h"
#include "engine/Vector2.h"

namespace engine {

// Input from a script, for tests and the autoplay pilot. Each call queues what happens in
// the frames after those already queued: one frame per press or release, one frame per
// step of a drag. Positions are screen pixels, origin bottom-left.
//
//     auto script = ScriptedInput::Install();
//     script->TouchDown({100, 200}).DragTo({300, 200}, 4).TouchUp();  // 6 frames
//     script->Tap("HUD/ShopButton");  // press and release at the button's centre
class ScriptedInput : public IInputSource {
public:
    // A new script made the input source of the running runtime.
    static std::shared_ptr<ScriptedInput> Install();

    void Poll(std::vector<InputEvent>& events) override;

    // The finger goes down (one frame).
    ScriptedInput& TouchDown(const Vector2& position, int32_t finger = 0);
    // The finger moves in a straight line to the position over `frames` frames (at least
    // one), arriving on the last.
    ScriptedInput& DragTo(const Vector2& position, int32_t frames, int32_t finger = 0);
    // The finger lifts where it is (one frame).
    ScriptedInput& TouchUp(int32_t finger = 0);
    ScriptedInput& TouchCancel(int32_t finger = 0);
    // Down, then up on the next frame.
    ScriptedInput& TapAt(const Vector2& position, int32_t finger = 0);
    // Taps the centre of a UI object (by path or name, see UIInspector::FindUI) or of a UI
    // document element ("document/element" or the element's name). The touch goes through
    // the same raycasts as a finger's, so whatever is on top at that point gets it. False,
    // with an error, when nothing active has that name.
    bool Tap(std::string_view pathOrName, int32_t finger = 0);
    // Frames in which nothing new happens.
    ScriptedInput& Wait(int32_t frames);

    ScriptedInput& MouseMove(const Vector2& position);
    ScriptedInput& MouseDown(int32_t button = 0);
    ScriptedInput& MouseUp(int32_t button = 0);
    ScriptedInput& Scroll(const Vector2& delta);
    ScriptedInput& KeyDown(KeyCode key);
    ScriptedInput& KeyUp(KeyCode key);
    // Down, then up on the next frame.
    ScriptedInput& KeyPress(KeyCode key);

    // Nothing queued any more.
    bool Idle() const { return m_frames.empty(); }
    int32_t QueuedFrames() const { return static_cast<int32_t>(m_frames.size()); }
    // Where the script last put a finger that is down.
    bool FingerDown(int32_t finger) const { return m_fingers.count(finger) != 0; }

private:
    void Frame(InputEvent e);
    std::deque<std::vector<InputEvent>> m_frames;
    std::map<int32_t, Vector2> m_fingers;
    Vector2 m_mouse;
};

}  // namespace engine
