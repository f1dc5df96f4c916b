// The astronaut as a grinder: taking a tool out at the resource nodes it stands at, and
// what its tool asks of it (the hit moment, the point it works at, the animation states it
// scrubs).
#include <algorithm>
#include <string>

#include "engine/Color.h"
#include "engine/Instantiate.h"
#include "engine/Object.h"
#include "engine/Quaternion.h"
#include "framework/Haptics/HapticManager.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/Tool.h"
#include "gameplay/player/ToolData.h"
#include "gameplay/player/ToolManager.h"
#include "ui/World/TextEffect.h"

using engine::Vector3;

// Works the resource nodes in m_Grindables, as long as no attack is on. GrindLoop runs each frame:
// from IDLE it lets TakeOutTool put a tool in the hand and enter GRIND, then keeps the astronaut
// turned to the middle of the nodes, and goes back to IDLE when none can be ground. The tool is
// handed the astronaut when it starts. GrindHit strikes the nodes, and DestroyGrindingTool removes
// the tool and its reference.
void Player::GrindLoop() {
    if (m_Grindables.empty() || m_IsAttacking) return;
    m_Grindables.erase(std::remove_if(m_Grindables.begin(), m_Grindables.end(),
                                      [](const engine::Ref<IGrindable>& _Node) { return !_Node; }),
                       m_Grindables.end());
    int32_t count = 0;
    Vector3 sum = Vector3::Zero();
    IGrindable* first = nullptr;
    for (const engine::Ref<IGrindable>& ref : m_Grindables) {
        IGrindable* node = ref.Get();
        if (!node || !node->CanBeGrinded()) continue;
        if (!first) first = node;
        const Vector3 at = node->GetGrindPosition();
        sum.x += at.x;
        sum.z += at.z;
        ++count;
    }
    // Nodes may still be listed here, but none can be ground at present.
    if (count == 0) {
        if (m_State == State::GRIND) ChangeState(State::IDLE);
        return;
    }
    if (m_State == State::IDLE) TakeOutTool(first);
    // Tested after TakeOutTool, which may just have entered GRIND, so the turn can happen in the
    // same frame.
    if (m_State == State::GRIND) {
        const Vector3 here = GetTransform()->Position();
        // Heads for the average of the nodes on the ground plane, leaving height out so the
        // astronaut does not tilt. Nodes at (2, 0) and (6, 4) in x and z average to (4, 2); from
        // (1, 2) the direction is (3, 0, 0).
        Vector3 direction(sum.x / static_cast<float>(count) - here.x, 0.0f, sum.z / static_cast<float>(count) - here.z);
        FaceAlong(direction);
    }
}

void Player::TakeOutTool(IGrindable* _Node) {
    CurrencyData* data = _Node->GetCurrencyData();
    if (!data) return;
    // A level equal to the minimum is enough: level 3 can work a node that asks for 3.
    if (m_GrindLevel >= data->m_MinToolLevel) {
        ToolManager* tools = SingletonMB<ToolManager>::Instance();
        ToolData* definition = tools ? tools->GetTool(data) : nullptr;
        if (!definition || !definition->m_ToolPrefab) return;
        // A missing hand transform falls back to the astronaut's own, so the tool still has a
        // parent.
        engine::Transform* hand = m_RightHandTr ? m_RightHandTr.Get() : GetTransform();
        Tool* tool = engine::Instantiate(definition->m_ToolPrefab, hand);
        if (!tool) return;
        tool->GetTransform()->SetLocalPosition(Vector3::Zero());
        tool->GetTransform()->SetLocalRotation(engine::Quaternion::Identity());
        m_GrindingTool = tool;
        // The golden bonus may have begun before this tool existed, when there was nothing in hand
        // to switch.
        if (m_IsGoldenTool) tool->SetGolden(true);
        tool->Play(this);
        ChangeState(State::GRIND);
        return;
    }
    // Below the node's level: the required level floats over the node, again each time the
    // previous text has gone while the astronaut still stands there.
    if (m_MinGrindLevelEffect || !m_MinGrindLevelEffectPrefab) return;
    TextEffect* text =
        engine::Instantiate(m_MinGrindLevelEffectPrefab, _Node->GetGrindPosition(), engine::Quaternion::Identity());
    if (!text) return;
    m_MinGrindLevelEffect = text;
    // A minimum level of 3 reads "NEED LVL3".
    text->Play("NEED LVL" + std::to_string(data->m_MinToolLevel), engine::Color::White());
}

void Player::DestroyGrindingTool() {
    if (Tool* tool = m_GrindingTool.Get()) engine::Object::Destroy(tool->GetGameObject());
    // Cleared along with the object, so that a golden bonus does not reach for a tool that is
    // being destroyed.
    m_GrindingTool = nullptr;
}

void Player::GrindHit() {
    // Walks a copy, because a hit or a listener of onGrindCurrency may add or remove nodes, which
    // would break a loop over m_Grindables itself.
    for (const engine::Ref<IGrindable>& ref : std::vector<engine::Ref<IGrindable>>(m_Grindables)) {
        IGrindable* node = ref.Get();
        if (!node || !node->CanBeGrinded()) continue;
        // The golden tool replaces both numbers: its own hit count in place of m_GrindHitCount,
        // and a minimum reward where the plain tool passes 0.
        const int32_t count = m_IsGoldenTool ? m_GoldenToolGrindCount : m_GrindHitCount;
        const int32_t minReward = m_IsGoldenTool ? m_GoldenToolMinReward : 0;
        // Listeners hear of a node only when its GrindHit returns true.
        if (node->GrindHit(GetTransform()->Position(), count, minReward, true)) onGrindCurrency.Invoke(node);
    }
    if (HapticManager* haptic = m_HapticManager.Get()) haptic->PlayLightHaptic();
}

// Averages the nodes in all three axes, including those that cannot be ground now, unlike
// GrindLoop. With no node left it gives the world origin.
Vector3 Player::GetGrindablePos() {
    Vector3 sum = Vector3::Zero();
    int32_t count = 0;
    for (const engine::Ref<IGrindable>& ref : m_Grindables) {
        if (IGrindable* node = ref.Get()) {
            sum += node->GetGrindPosition();
            ++count;
        }
    }
    return count > 0 ? sum / static_cast<float>(count) : Vector3::Zero();
}

void Player::PlayAnimState(const std::string& _StateName, float _Percent) {
    if (engine::Animator* animator = m_Animator.Get()) animator->Play(_StateName, 0, _Percent);
}

void Player::CrossFadeAnimState(const std::string& _StateName, float _Duration, float _Percent) {
    if (engine::Animator* animator = m_Animator.Get()) animator->CrossFade(_StateName, _Duration, 0, _Percent);
}

// Takes the first listed node that can be ground, by the same test with which GrindLoop picks the
// node for the tool. Null when there is none.
CurrencyData* Player::GetGrindableCurrency() {
    for (const engine::Ref<IGrindable>& ref : m_Grindables)
        if (IGrindable* node = ref.Get(); node && node->CanBeGrinded()) return node->GetCurrencyData();
    return nullptr;
}
