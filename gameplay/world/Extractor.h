#pragma once

#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/FieldVisitor.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "engine/animation/Animator.h"
#include "engine/rendering/Renderer.h"

// The visual model of an extractor: the broken model until the purchase, then the repaired
// one with a material per level, guns and moving parts that run while it produces, and a
// speed-up of its collect animators at each level-up.
class Extractor : public engine::Behaviour {
public:
    // Designer-set.
    engine::Ref<engine::Renderer> m_BrokenRenderer;
    engine::Ref<engine::GameObject> m_RepairedModel;
    engine::Ref<engine::Animator> m_RepairedAnimator;
    std::vector<engine::Ref<engine::Animator>> m_CollectAnimators;
    engine::Ref<engine::Renderer> m_RepairedRenderer;
    std::vector<engine::Ref<engine::Material>> m_RepairedMaterials;
    engine::TemplateRef<engine::GameObject> m_LevelUpFX;
    engine::Ref<engine::Material> m_DeadMat;
    engine::Ref<engine::Material> m_RevivedMat;
    float m_LevelUpSpeedFactor = 2.0f;
    float m_LevelUpDuration = 1.0f;
    std::vector<engine::Ref<engine::GameObject>> m_Guns;
    engine::Ref<engine::Animator> m_MovablePartAnimator;
    std::string m_SpawnStateName;

    void Awake() override;

    // Guns shown and moving parts running while the machine produces.
    void ExtractorActiveState(bool _Active);
    // The broken model takes its revived material.
    void Revive(bool _Immediate);
    // The purchase: the repaired model replaces the broken one.
    void PlayUnlock(bool _Immediate);
    // The material of that level; with its effect and animator speed-up unless immediate.
    void SetLevel(int32_t _LevelIndex, bool _Immediate);

    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    void SpawnFX();
    void SetCollectSpeed(float _Speed);
    engine::Routine LevelUpCoroutine();
};
