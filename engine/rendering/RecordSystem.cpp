/*
 * Two frame hooks drive this code: one moves particles, sounds and trails on after LateUpdate, the
 * other compares registered renderers with the main camera's view. The last answer is kept in the
 * renderer's own m_visible, so callbacks go out only when it flips. A renderer that unregisters
 * while visible waits in m_leftVisible for the next visibility pass. The fog formulas read the
 * values that the current system holds.
 */
#include "engine/rendering/RecordSystem.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <string>

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/ParticleSystem.h"
#include "engine/rendering/Renderer.h"

namespace engine {
namespace {

// Disabled behaviours are told too. The count is read again on each pass because a callback may
// add or remove components, and an exception is logged so that the remaining behaviours still get
// their call.
void Tell(Renderer* renderer, bool visible) {
    GameObject* go = renderer->GetGameObject();
    for (int32_t i = 0; i < go->ComponentCount(); ++i) {
        // An earlier callback may have destroyed or deactivated the object, which ends the round.
        if (go->IsDestroyed() || !go->ActiveInHierarchy()) return;
        auto* b = dynamic_cast<Behaviour*>(go->ComponentAt(i));
        if (!b || b->IsDestroyed()) continue;
        const char* what = visible ? "OnBecameVisible" : "OnBecameInvisible";
        try {
            if (visible) {
                b->OnBecameVisible();
            } else {
                b->OnBecameInvisible();
            }
        } catch (const std::exception& e) {
            Debug::LogError(std::string("Exception in ") + what + " of '" + b->Name() + "': " + e.what());
        } catch (...) {
            Debug::LogError(std::string("Exception in ") + what + " of '" + b->Name() + "'");
        }
    }
}

}  // namespace

RecordSystem::RecordSystem(Runtime& runtime) {
    m_advanceHook = runtime.AddHook(FrameStage::AfterLateUpdate,
                                    [this] { AdvanceRecords(Time::DeltaTime(), Time::UnscaledDeltaTime()); });
    m_visibilityHook = runtime.AddHook(FrameStage::Render, [this] { UpdateVisibility(); }, -100);
}

RecordSystem* RecordSystem::Current() {
    Runtime* runtime = Runtime::TryCurrent();
    return runtime ? &runtime->GetSystem<RecordSystem>() : nullptr;
}

// Unlike Current, this can give null even with a runtime, so callers that are shutting down must
// check the result.
RecordSystem* RecordSystem::Find() {
    Runtime* runtime = Runtime::TryCurrent();
    return runtime ? runtime->FindSystem<RecordSystem>() : nullptr;
}

void RecordSystem::Register(Renderer* renderer) {
    m_renderers.Add(renderer);
    // A renderer that comes back before the next pass keeps its visible state and gets no
    // callback. Disabling, enabling and disabling it within one frame leaves one entry, not two.
    if (!m_leftVisible.empty())
        std::erase_if(m_leftVisible, [renderer](const Ref<Renderer>& r) { return r.Get() == renderer; });
}

void RecordSystem::Unregister(Renderer* renderer) {
    m_renderers.Remove(renderer);
    if (renderer->m_visible) m_leftVisible.emplace_back(renderer);
}

void RecordSystem::Register(Camera* camera) { m_cameras.Add(camera); }
void RecordSystem::Unregister(Camera* camera) { m_cameras.Remove(camera); }
void RecordSystem::Register(ParticleSystem* system) { m_particles.Add(system); }
void RecordSystem::Unregister(ParticleSystem* system) { m_particles.Remove(system); }
void RecordSystem::Register(AudioSource* source) { m_sources.Add(source); }
void RecordSystem::Unregister(AudioSource* source) { m_sources.Remove(source); }

Camera* RecordSystem::MainCamera() const {
    return m_cameras.FindFirst(
        [](Camera* c) { return c->IsActiveAndEnabled() && !c->IsDestroyed() && c->CompareTag("MainCamera"); });
}

void RecordSystem::AdvanceRecords(float deltaTime, float unscaledDeltaTime) {
    m_particles.ForEach(
        [&](ParticleSystem* ps) { ps->Simulate(ps->Main().m_UseUnscaledTime ? unscaledDeltaTime : deltaTime); });
    m_sources.ForEach([&](AudioSource* s) { s->Advance(unscaledDeltaTime); });
    m_renderers.ForEach([](Renderer* r) { r->RecordFrame(); });
}

void RecordSystem::UpdateVisibility() {
    // Renderers switched off while visible: invisible now (told when their object is still active).
    auto left = std::move(m_leftVisible);
    // The list is emptied before any callback runs, so renderers disabled by a callback are queued
    // for the next pass.
    m_leftVisible.clear();
    for (auto& ref : left) {
        Renderer* r = ref.Get();
        // Skips renderers that are gone, enabled again or already marked invisible.
        if (!r || m_renderers.Contains(r) || !r->m_visible) continue;
        r->m_visible = false;
        if (r->GetGameObject()->ActiveInHierarchy()) Tell(r, false);
    }
    Camera* main = MainCamera();
    // The view once for the whole pass: a visibility callback moving the camera is seen
    // at the next frame's pass.
    std::optional<Camera::ViewTest> view;
    LayerMask mask;
    if (main) {
        view = main->View();
        mask = main->CullingMask();
    }
    m_renderers.ForEach([&](Renderer* r) {
        // Without a main camera the view is empty and everything counts as invisible. The bounds
        // are asked for only after the layer test passes.
        bool visible = view && mask.Contains(r->GetGameObject()->Layer()) && view->Contains(r->GetBounds());
        if (visible == r->m_visible) return;
        // Stored before the callbacks, so IsVisible already gives the new answer inside them.
        r->m_visible = visible;
        Tell(r, visible);
    });
}

RenderSettings::Values& RenderSettings::Get() {
    if (RecordSystem* system = RecordSystem::Current()) return system->Settings();
    static Values fallback;
    return fallback;
}

float RenderSettings::FogFactor(float distance) {
    const Values& v = Get();
    if (!v.fog) return 0.0f;
    switch (v.fogMode) {
        case FogMode::Linear: {
            float span = v.fogEndDistance - v.fogStartDistance;
            // An empty or reversed range becomes a hard edge at the end distance, which also
            // avoids dividing by zero.
            if (span <= 0.0f) return distance >= v.fogEndDistance ? 1.0f : 0.0f;
            return Mathf::Clamp01((distance - v.fogStartDistance) / span);
        }
        case FogMode::Exponential: return 1.0f - std::exp(-v.fogDensity * distance);
        case FogMode::ExponentialSquared: {
            // With density 0.01 at distance 50, d is 0.5 and the result about 0.22, against about
            // 0.39 in Exponential mode.
            float d = v.fogDensity * distance;
            return 1.0f - std::exp(-d * d);
        }
    }
    return 0.0f;
}

}  // namespace engine
