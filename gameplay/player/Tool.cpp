/*
 * Holds what the grinding tools share: the grinder, the playing flag, the golden material swap and
 * sounds that fade with distance. Play and Stop here only change state; derived tools call them
 * first, then start or end their own routine.
 */
#include "gameplay/player/Tool.h"

#include "engine/Material.h"
#include "engine/Transform.h"
#include "engine/TypeRegistration.h"
#include "engine/rendering/Renderer.h"
#include "framework/Sound/SoundManager.h"
#include "gameplay/player/IGrinder.h"
#include "gameplay/player/Player.h"

OUTPOST_REGISTER_COMPONENT(Tool)

void Tool::Awake() {
    m_SoundManager = SoundManager::Instance();
    if (Player* player = Player::Instance()) m_PlayerTr = player->GetTransform();
}

void Tool::OnDestroy() {
    // Stop is virtual, so a derived tool's override runs here and also ends its routines.
    if (m_IsPlaying) Stop();
}

void Tool::Play(IGrinder* _Grinder) {
    m_Grinder = _Grinder;
    m_IsPlaying = true;
}

void Tool::Stop() { m_IsPlaying = false; }

void Tool::SetGolden(bool _IsGolden) {
    for (const ToolRenderer& slot : m_Renderers) {
        engine::Renderer* renderer = slot.m_Renderer.Get();
        if (!renderer) continue;
        // This vector is a local copy, so the swap takes effect only through SetSharedMaterials
        // below.
        std::vector<engine::Material*> materials = renderer->SharedMaterials();
        if (slot.m_MatIndex < 0 || slot.m_MatIndex >= static_cast<int32_t>(materials.size())) continue;
        materials[static_cast<size_t>(slot.m_MatIndex)] = _IsGolden ? slot.m_GoldenMat.Get() : slot.m_NormalMat.Get();
        renderer->SetSharedMaterials(materials);
    }
}

float Tool::VolumeAt(float _HorizontalDistance) {
    // At 2 units d is 0.25 and the volume 0.75; at 10 units d is 1.25 and the result is -1.
    float d = _HorizontalDistance * c_SoundDistanceFactor;
    if (d > 1.0f) return -1.0f;
    return 1.0f - engine::Mathf::Max(d, 0.0f);
}

void Tool::PlaySound(const std::string& _Sound) {
    SoundManager* sound = m_SoundManager.Get();
    if (!sound || _Sound.empty()) return;
    // Without an astronaut the distance stays 0, which gives full volume.
    float distance = 0.0f;
    if (engine::Transform* player = m_PlayerTr.Get()) {
        engine::Vector3 delta = player->Position() - GetTransform()->Position();
        delta.y = 0.0f;
        distance = delta.Magnitude();
    }
    float volume = VolumeAt(distance);
    if (volume < 0.0f) return;
    sound->PlaySFX(_Sound, volume);
}

void Tool::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_PlayerStateName", m_PlayerStateName);
    _Visitor.Field("m_GrindFrequency", m_GrindFrequency);
    _Visitor.Field("m_Renderers", m_Renderers);
}
