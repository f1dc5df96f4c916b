#pragma once

#include <string>

#include "engine/Ref.h"
#include "engine/Vector3.h"
#include "gameplay/player/IGrinder.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine
class GrindCurrency;
class Tool;
class ToolManager;

// A grinder that works one node at a time and plays its own animator: the tool works at the
// node's grinding point (at the grinder itself while there is none) and its resource is the
// node's.
class NodeGrinder : public IGrinder {
public:
    engine::Vector3 GetGrindablePos() override;
    void PlayAnimState(const std::string& _StateName, float _Percent) override;
    void CrossFadeAnimState(const std::string& _StateName, float _Duration, float _Percent) override;
    CurrencyData* GetGrindableCurrency() override;

protected:
    // The node being worked, or null.
    virtual GrindCurrency* GrindNode() const = 0;
    virtual engine::Animator* GrindAnimator() const = 0;

    void SetTrigger(const std::string& _Trigger);
    // Takes the tool for the node's resource out into `_Hand` (the grinder itself without one),
    // at its origin, and keeps it in `_Tool` before it starts playing for this grinder; nothing
    // without a node, tools or a tool for that resource.
    void TakeToolOut(engine::Ref<Tool>& _Tool, ToolManager* _Tools, engine::Transform* _Hand);
    static void DestroyTool(engine::Ref<Tool>& _Tool);
};
