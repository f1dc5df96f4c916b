#pragma once

#include <vector>

#include "engine/Event.h"
#include "engine/MemberList.h"
#include "engine/Ref.h"
#include "engine/rendering/RenderSettings.h"

namespace engine {

class AudioSource;
class Camera;
class ParticleSystem;
class Renderer;
class Runtime;

// The presentation records of one runtime: cameras, renderers, effects and sound sources.
// After LateUpdate it moves effects, sounds and trails on; before rendering it tests every
// renderer against the main camera's view and sends the visibility callbacks. It also
// holds the runtime's RenderSettings.
class RecordSystem {
public:
    explicit RecordSystem(Runtime& runtime);
    RecordSystem(const RecordSystem&) = delete;
    RecordSystem& operator=(const RecordSystem&) = delete;

    static RecordSystem* Current();
    static RecordSystem* Find();

    void Register(Renderer* renderer);
    void Unregister(Renderer* renderer);
    void Register(Camera* camera);
    void Unregister(Camera* camera);
    void Register(ParticleSystem* system);
    void Unregister(ParticleSystem* system);
    void Register(AudioSource* source);
    void Unregister(AudioSource* source);

    Camera* MainCamera() const;
    std::vector<Camera*> Cameras() const { return m_cameras.Items(); }
    RenderSettings::Values& Settings() { return m_settings; }

    // The visibility check (run before rendering each frame; public for tests).
    void UpdateVisibility();
    // Effects, sounds and trails by one frame (run after LateUpdate; public for tests).
    void AdvanceRecords(float deltaTime, float unscaledDeltaTime);

private:
    MemberList<Renderer> m_renderers;
    std::vector<Ref<Renderer>> m_leftVisible;  // disabled while visible
    MemberList<Camera> m_cameras;
    MemberList<ParticleSystem> m_particles;
    MemberList<AudioSource> m_sources;
    RenderSettings::Values m_settings;
    Subscription m_advanceHook;
    Subscription m_visibilityHook;
};

}  // namespace engine
