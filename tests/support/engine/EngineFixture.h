#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/ObjectRegistry.h"
#include "engine/Runtime.h"

namespace enginetest {

// A fresh headless runtime for each test.
class EngineTest : public ::testing::Test {
protected:
    explicit EngineTest(engine::RuntimeSettings settings = {})
        : m_runtime(std::make_unique<engine::Runtime>(std::move(settings))) {}

    engine::Runtime& Rt() { return *m_runtime; }
    engine::ObjectRegistry& Objects() { return m_runtime->Objects(); }
    // Ends the runtime early (to check shutdown).
    void Shutdown() { m_runtime.reset(); }

    // Declared before the runtime: components may still log while it shuts down.
    std::vector<std::string> log;
    std::unique_ptr<engine::Runtime> m_runtime;
};

// Records "<object>.<callback>" lines into a shared log.
class Recorder : public engine::Behaviour {
public:
    explicit Recorder(std::vector<std::string>* log, int32_t order = 0) : m_log(log), m_order(order) {}
    int32_t ExecutionOrder() const override { return m_order; }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause(true)" : "Pause(false)"); }
    void OnApplicationFocus(bool focused) override { Note(focused ? "Focus(true)" : "Focus(false)"); }
    void OnApplicationQuit() override { Note("Quit"); }

    void Note(const std::string& what) {
        // The name is cached: callbacks of destroyed objects still log readably.
        if (m_name.empty() && GetGameObject()) m_name = Name();
        m_log->push_back(m_name + "." + what);
    }

private:
    std::vector<std::string>* m_log;
    int32_t m_order;
    std::string m_name;
};

}  // namespace enginetest
