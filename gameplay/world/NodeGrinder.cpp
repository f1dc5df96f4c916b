/*
 * Answers for a grinder from its current node and passes animation requests to its animator,
 * asking the subclass for them again at every call because either may be absent. A missing node
 * falls back to the grinder's position or a null resource, and a missing animator drops the
 * request. Tools are made and destroyed through a reference that the caller passes in.
 */
#include "gameplay/world/NodeGrinder.h"

#include "engine/animation/Animator.h"
#include "engine/Instantiate.h"
#include "engine/Quaternion.h"
#include "engine/Transform.h"
#include "gameplay/player/Tool.h"
#include "gameplay/player/ToolData.h"
#include "gameplay/player/ToolManager.h"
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

void NodeGrinder::SetTrigger(const std::string& _Trigger) {
    if (engine::Animator* animator = GrindAnimator()) animator->SetTrigger(_Trigger);
}

void NodeGrinder::TakeToolOut(engine::Ref<Tool>& _Tool, ToolManager* _Tools, engine::Transform* _Hand) {
    GrindCurrency* node = GrindNode();
    ToolData* data = node && _Tools ? _Tools->GetTool(node->GetCurrencyData()) : nullptr;
    if (!data || !data->m_ToolPrefab) return;
    if (Tool* tool = engine::Instantiate(data->m_ToolPrefab, _Hand ? _Hand : GetGrinderTransform())) {
        tool->GetTransform()->SetLocalPosition(engine::Vector3::Zero());
        tool->GetTransform()->SetLocalRotation(engine::Quaternion::Identity());
        // Whatever _Tool held is overwritten, not destroyed, so DestroyTool has to come first when
        // a tool is already out.
        _Tool = tool;
        tool->Play(this);
    }
}

void NodeGrinder::DestroyTool(engine::Ref<Tool>& _Tool) {
    if (Tool* tool = _Tool.Get()) engine::Object::Destroy(tool->GetGameObject());
    // Cleared even when the tool is already gone, so a second call does nothing.
    _Tool = nullptr;
}
