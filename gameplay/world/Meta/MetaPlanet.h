#pragma once

#include <cstdint>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Texture.h"
#include "engine/Transform.h"
#include "engine/Vector3.h"
#include "engine/rendering/MeshRenderer.h"

// One planet of the map of planets. Its body blends two textures and two colours between
// the unreached look and the reached one ("_TexLerp" 0 and 1 in its material), and its
// decorations come in an unreached and a reached form. Reaching a planet can be animated:
// the textures blend over m_ActivationDuration while the decorations swap one after the
// other; the reverse is always immediate. The planet the ship lands on pulses until the
// map is left.
class MetaPlanet : public engine::Behaviour {
public:
    static constexpr const char* c_InactiveTexSlot = "_InactiveTex";
    static constexpr const char* c_ActiveTexSlot = "_ActiveTex";
    static constexpr const char* c_TexLerp = "_TexLerp";

    // The two forms of one decoration; either may be absent.
    struct MetaProp {
        engine::Ref<engine::Transform> m_InactiveProp;
        engine::Ref<engine::Transform> m_ActiveProp;
        void Fields(engine::FieldVisitor& _Visitor);
    };

    // --- Designer-set ---
    engine::Ref<engine::MeshRenderer> m_PlanetRenderer;
    std::vector<MetaProp> m_Props;
    engine::Ref<engine::Texture> m_InactiveTexture;
    engine::Ref<engine::Texture> m_ActiveTexture;
    engine::Color m_InactiveColor = engine::Color(0.45f, 0.45f, 0.5f, 1.0f);
    engine::Color m_ActiveColor = engine::Color::White();
    float m_ActivationDuration = 1.0f;
    float m_PropActivationDuration = 0.4f;
    engine::AnimationCurve m_PropActivationCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    float m_PulseDuration = 1.0f;
    float m_PulseScaleFactor = 1.1f;
    engine::AnimationCurve m_PulseCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);

    // The reached look (animated when not immediate) or the unreached one (always at once).
    // A call stops an activation still running from an earlier call.
    void SetActive(bool _Active, bool _Immediate);
    // Starts the endless pulse of the planet's scale (a second call changes nothing).
    void PlayPulse();

    bool IsActivating() const;
    bool IsPulsing() const { return m_Pulse.IsRunning(); }

    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    // One decoration's swap in progress, with the scales its forms had when it began.
    struct Swap {
        engine::RoutineHandle m_Routine;
        engine::Vector3 m_InactiveScale = engine::Vector3::One();
        engine::Vector3 m_ActiveScale = engine::Vector3::One();
    };

    engine::Material* PlanetMaterial();
    void StopActivation();
    engine::Routine TextureActivation();
    engine::Routine PropsActivation();
    engine::Routine PropSwap(int32_t _Index);
    engine::Routine Pulse();

    engine::RoutineHandle m_TextureActivation;
    engine::RoutineHandle m_PropsActivation;
    std::vector<Swap> m_Swaps;
    engine::RoutineHandle m_Pulse;
};
