/*
 * Combines the enabled canvas groups on an object and above it into one alpha, or one yes or no
 * for interaction or raycasts. The three queries share an upward walk and differ in the visitor
 * they pass. Nothing is kept between calls, so a changed group or parent counts at the next query.
 */
#include "engine/UI/CanvasGroup.h"

#include "engine/GameObject.h"
#include "engine/Mathf.h"
#include "engine/Transform.h"
#include "engine/TypeRegistration.h"

namespace engine::UI {
namespace {

// Calls visit(group) for each enabled group from the object upwards, until one ignores its
// parents (after visiting it) or visit returns false.
template <class F>
void WalkGroups(const GameObject* go, F&& visit) {
    // A null object has no groups to visit, so the queries return their starting values: alpha 1,
    // or allowed.
    for (const Transform* t = go ? go->GetTransform() : nullptr; t; t = t->Parent()) {
        bool stop = false;
        GameObject* g = t->GetGameObject();
        for (int32_t i = 1; i < g->ComponentCount(); ++i) {
            auto* group = dynamic_cast<CanvasGroup*>(g->ComponentAt(i));
            if (!group || group->IsDestroyed() || !group->Enabled()) continue;
            if (!visit(*group)) return;
            // Noted here but acted on after the loop, so other groups on the same object still
            // count.
            if (group->m_IgnoreParentGroups) stop = true;
        }
        if (stop) return;
    }
}

}  // namespace

void CanvasGroup::SetAlpha(float alpha) { m_Alpha = Mathf::Clamp01(alpha); }

float CanvasGroup::AlphaAt(const GameObject* gameObject) {
    float alpha = 1.0f;
    WalkGroups(gameObject, [&](const CanvasGroup& g) {
        // Groups at 0.5 and 0.4 give 0.2.
        alpha *= g.m_Alpha;
        return true;
    });
    return alpha;
}

bool CanvasGroup::InteractionAllowedAt(const GameObject* gameObject) {
    bool allowed = true;
    WalkGroups(gameObject, [&](const CanvasGroup& g) {
        if (!g.m_Interactable) allowed = false;
        // One refusal settles the answer, so returning false ends the walk there.
        return allowed;
    });
    return allowed;
}

bool CanvasGroup::RaycastsAllowedAt(const GameObject* gameObject) {
    bool allowed = true;
    WalkGroups(gameObject, [&](const CanvasGroup& g) {
        if (!g.m_BlocksRaycasts) allowed = false;
        return allowed;
    });
    return allowed;
}

void CanvasGroup::Fields(FieldVisitor& v) {
    v.Field("m_Alpha", m_Alpha);
    v.Field("m_Interactable", m_Interactable);
    v.Field("m_BlocksRaycasts", m_BlocksRaycasts);
    v.Field("m_IgnoreParentGroups", m_IgnoreParentGroups);
}

}  // namespace engine::UI

OUTPOST_REGISTER_COMPONENT(engine::UI::CanvasGroup)
