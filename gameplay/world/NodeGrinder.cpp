#include "gameplay/world/NodeGrinder.h"

#include "engine/animation/Animator.h"
#include "engine/Transform.h"
#include "gameplay/world/GrindCurrency.h"

engine::Vector3 NodeGrinder::GetGrindablePos() {
    GrindCurrency* node = GrindNode();
    return node ? node->GetGrindPosition() : GetGrinderTransform()->Position();
}

void NodeGrinder::PlayAnimState(const std::string& _StateName, float _Percent) {
    if (engine::Animator* animator = GrindAnimator()) animator->Play(_StateName, 0, _Percent);
}

void NodeGrinder::CrossFadeAnimState(const std::string& _StateName, float _Duration, float _Percent) {
    if (engine::Animator* animator = GrindAnimator()) animator->CrossFade(_StateName, _Duration, 0, _Percent);
}

CurrencyData* NodeGrinder::GetGrindableCurrency() {
    GrindCurrency* node = GrindNode();
    return node ? node->GetCurrencyData() : nullptr;
}
