#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/FieldVisitor.h"
#include "engine/Material.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "engine/rendering/Renderer.h"

class IGrinder;
class SoundManager;

// The tool a grinder holds in its right hand while it harvests a node. The grinder creates
// it, starts it with Play and destroys it when it stops grinding; while it plays, the tool
// scrubs the grinder's animation states and decides the hit moments (IGrinder::GrindHit).
// The base never hits: only the cutter and the fishing rod run a routine.
class Tool : public engine::Behaviour {
public:
    // A material slot that the golden tool bonus swaps.
    struct ToolRenderer {
        engine::Ref<engine::Renderer> m_Renderer;
        int32_t m_MatIndex = 0;
        engine::Ref<engine::Material> m_NormalMat;
        engine::Ref<engine::Material> m_GoldenMat;
        void Fields(engine::FieldVisitor& _Visitor) {
            _Visitor.Field("m_Renderer", m_Renderer);
            _Visitor.Field("m_MatIndex", m_MatIndex);
            _Visitor.Field("m_NormalMat", m_NormalMat);
            _Visitor.Field("m_GoldenMat", m_GoldenMat);
        }
    };

    // The distance factor of PlaySound: a tool 8 units from the astronaut is silent.
    static constexpr float c_SoundDistanceFactor = 0.125f;

    // Designer-set.
    std::string m_PlayerStateName;
    float m_GrindFrequency = 1.0f;
    std::vector<ToolRenderer> m_Renderers;

    // Run time.
    engine::Ref<IGrinder> m_Grinder;
    engine::Ref<SoundManager> m_SoundManager;
    engine::Ref<engine::Transform> m_PlayerTr;
    bool m_IsPlaying = false;

    void Awake() override;
    void OnDestroy() override;

    virtual void Play(IGrinder* _Grinder);
    virtual void Stop();
    bool IsPlaying() const { return m_IsPlaying; }

    // Golden or normal material in every listed slot.
    void SetGolden(bool _IsGolden);
    // Plays the sound with a volume that fades with the horizontal distance to the astronaut.
    void PlaySound(const std::string& _Sound);
    // The volume scale PlaySound uses at that distance from the astronaut, or a negative
    // value when it plays nothing.
    static float VolumeAt(float _HorizontalDistance);

    void Fields(engine::FieldVisitor& _Visitor) override;

protected:
    // The grinder, or null once it is gone.
    IGrinder* Grinder() const { return m_Grinder.Get(); }
};
