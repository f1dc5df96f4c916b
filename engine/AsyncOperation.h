#pragma once

#include <functional>
#include <memory>

#include "engine/Event.h"

namespace engine {

class Asset;

// Work the engine finishes over the coming frames (scene loads, asynchronous resource
// loads). Poll Progress() / IsDone() once per frame, or listen to onCompleted.
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;

    // 0..1; 1 once done.
    float Progress() const { return m_progress; }
    bool IsDone() const { return m_done; }
    // Done without a result (the error was logged).
    bool Failed() const { return m_failed; }
    // Raised once, when it is done.
    Event<>& onCompleted() { return m_completed; }

    // For the engine.
    void SetProgress(float progress) { m_progress = progress; }
    void Complete(bool failed = false);
    // Runs `step` once at the end of every frame until it returns true; without a running
    // engine, runs it to the end at once.
    static void DriveEachFrame(std::function<bool()> step);

private:
    float m_progress = 0.0f;
    bool m_done = false;
    bool m_failed = false;
    Event<> m_completed;
};

// An asynchronous Resources load; the asset is there once done (null when not found).
class ResourceRequest final : public AsyncOperation {
public:
    Asset* GetAsset() const { return m_asset; }
    template <class T>
    T* Get() const {
        return dynamic_cast<T*>(m_asset);
    }
    void SetAsset(Asset* asset) { m_asset = asset; }

private:
    Asset* m_asset = nullptr;
};

}  // namespace engine
