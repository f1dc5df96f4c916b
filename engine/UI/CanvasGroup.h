#pragma once

#include "engine/Behaviour.h"
#include "engine/FieldVisitor.h"

namespace engine::UI {

// Settings shared by everything below an object: an alpha multiplier, whether controls
// accept input, and whether pointers can land on its graphics at all (a group that does
// not block raycasts lets touches through to whatever lies behind). A group that ignores
// parent groups stops the effect of the groups above it. A disabled group has no effect.
class CanvasGroup : public Behaviour {
public:
    float Alpha() const { return m_Alpha; }
    // Clamped to [0, 1].
    void SetAlpha(float alpha);
    bool Interactable() const { return m_Interactable; }
    void SetInteractable(bool value) { m_Interactable = value; }
    bool BlocksRaycasts() const { return m_BlocksRaycasts; }
    void SetBlocksRaycasts(bool value) { m_BlocksRaycasts = value; }
    bool IgnoreParentGroups() const { return m_IgnoreParentGroups; }
    void SetIgnoreParentGroups(bool value) { m_IgnoreParentGroups = value; }

    // Product of the alphas of the enabled groups on the object and above it.
    static float AlphaAt(const GameObject* gameObject);
    // Whether every enabled group on the object and above it lets controls work.
    static bool InteractionAllowedAt(const GameObject* gameObject);
    // Whether every enabled group on the object and above it lets pointers land.
    static bool RaycastsAllowedAt(const GameObject* gameObject);

    void Fields(FieldVisitor& v) override;

    float m_Alpha = 1.0f;
    bool m_Interactable = true;
    bool m_BlocksRaycasts = true;
    bool m_IgnoreParentGroups = false;
};

}  // namespace engine::UI
