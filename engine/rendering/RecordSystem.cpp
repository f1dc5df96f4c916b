#include "engine/rendering/RecordSystem.h"

#include <algorithm>
#include <cmath>
#include <exception>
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

template <class T>
void Add(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

template <class T>
bool Has(const std::vector<T*>& list, T* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

void Tell(Renderer* renderer, bool visible) {
    GameObject* go = renderer->GetGameObject();
    for (int32_t i = 0; i < go->ComponentCount(); ++i) {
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

RecordSystem* RecordSystem::Find() {
    Runtime* runtime = Runtime::TryCurrent();
    return runtime ? runtime->FindSystem<RecordSystem>() : nullptr;
}

void RecordSystem::Register(Renderer* renderer) {
    Add(m_renderers, renderer);
    std::erase_if(m_leftVisible, [renderer](const Ref<Renderer>& r) { return r.Get() == renderer; });
}

void RecordSystem::Unregister(Renderer* renderer) {
    std::erase(m_renderers, renderer);
    if (renderer->m_visible) m_leftVisible.emplace_back(renderer);
}

void RecordSystem::Register(Camera* camera) { Add(m_cameras, camera); }
void RecordSystem::Unregister(Camera* camera) { std::erase(m_cameras, camera); }
void RecordSystem::Register(ParticleSystem* system) { Add(m_particles, system); }
void RecordSystem::Unregister(ParticleSystem* system) { std::erase(m_particles, system); }
void RecordSystem::Register(AudioSource* source) { Add(m_sources, source); }
void RecordSystem::Unregister(AudioSource* source) { std::erase(m_sources, source); }

Camera* RecordSystem::MainCamera() const {
    for (Camera* c : m_cameras)
        if (c->IsActiveAndEnabled() && !c->IsDestroyed() && c->CompareTag("MainCamera")) return c;
    return nullptr;
}

void RecordSystem::AdvanceRecords(float deltaTime, float unscaledDeltaTime) {
    for (ParticleSystem* ps : std::vector<ParticleSystem*>(m_particles))
        if (Has(m_particles, ps)) ps->Simulate(ps->Main().m_UseUnscaledTime ? unscaledDeltaTime : deltaTime);
    for (AudioSource* s : std::vector<AudioSource*>(m_sources))
        if (Has(m_sources, s)) s->Advance(unscaledDeltaTime);
    for (Renderer* r : std::vector<Renderer*>(m_renderers))
        if (Has(m_renderers, r)) r->RecordFrame();
}

void RecordSystem::UpdateVisibility() {
    // Renderers switched off while visible: invisible now (told when their object is still active).
    auto left = std::move(m_leftVisible);
    m_leftVisible.clear();
    for (auto& ref : left) {
        Renderer* r = ref.Get();
        if (!r || Has(m_renderers, r) || !r->m_visible) continue;
        r->m_visible = false;
        if (r->GetGameObject()->ActiveInHierarchy()) Tell(r, false);
    }
    Camera* main = MainCamera();
    for (Renderer* r : std::vector<Renderer*>(m_renderers)) {
        if (!Has(m_renderers, r)) continue;
        bool visible = main && main->CullingMask().Contains(r->GetGameObject()->Layer()) && main->InView(r->GetBounds());
        if (visible == r->m_visible) continue;
        r->m_visible = visible;
        Tell(r, visible);
    }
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
            if (span <= 0.0f) return distance >= v.fogEndDistance ? 1.0f : 0.0f;
            return Mathf::Clamp01((distance - v.fogStartDistance) / span);
        }
        case FogMode::Exponential: return 1.0f - std::exp(-v.fogDensity * distance);
        case FogMode::ExponentialSquared: {
            float d = v.fogDensity * distance;
            return 1.0f - std::exp(-d * d);
        }
    }
    return 0.0f;
}

}  // namespace engine
