#pragma once

#include <vector>

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"

namespace engine {
class Camera;
}

namespace engine::UI {

class Canvas;
class RectTransform;

// Something drawn on a canvas: a colour over the object's rectangle. A graphic that is a
// raycast target catches pointers that land on its rectangle (see GraphicRaycaster).
class Graphic : public Behaviour {
public:
    const engine::Color& GetColor() const { return m_Color; }
    void SetColor(const engine::Color& color) { m_Color = color; }
    bool RaycastTarget() const { return m_RaycastTarget; }
    void SetRaycastTarget(bool value) { m_RaycastTarget = value; }

    // The nearest enabled canvas on the object or above it, or null.
    Canvas* GetCanvas() const;
    RectTransform* GetRectTransform() const;
    // Drawn at all: active in the hierarchy and enabled.
    bool IsActive() const { return IsActiveAndEnabled(); }
    // Whether a pointer at the screen point may land here, given the canvas groups above
    // (the rectangle itself is tested by the raycaster).
    virtual bool Raycast(const Vector2& screenPoint, const Camera* eventCamera) const;
    // The colour's alpha times the canvas groups' alphas.
    float EffectiveAlpha() const;

    // The enabled graphics of an object (registered while they are active and enabled),
    // for raycasters walking a canvas. Derived types that override OnEnable / OnDisable
    // call these.
    static const std::vector<Graphic*>* EnabledOn(const GameObject* gameObject);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Fields(FieldVisitor& v) override;

    engine::Color m_Color = engine::Color::White();
    bool m_RaycastTarget = true;

protected:
    Graphic() = default;

private:
    mutable Ref<RectTransform> m_rect;
};

}  // namespace engine::UI
