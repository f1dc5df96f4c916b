#pragma once

#include <cstdint>

#include "engine/EnumNames.h"
#include "engine/Ref.h"
#include "engine/SceneEvent.h"
#include "engine/UI/Selectable.h"

namespace engine {
class Camera;
}

namespace engine::UI {

class RectTransform;

// A position from 0 to 1 along a track, shown by a handle of a given size (the visible
// fraction of what scrolls). Dragging the handle moves it; a press on the track beside
// the handle moves one handle size towards the press. onValueChanged gets every change.
class Scrollbar : public Selectable,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
    using ScrollEvent = SceneEvent<float>;

    // In [0, 1], snapped to the steps when there are two or more.
    float Value() const;
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float Size() const { return m_Size; }
    // Clamped to [0, 1].
    void SetSize(float size);
    int32_t NumberOfSteps() const { return m_NumberOfSteps; }
    void SetNumberOfSteps(int32_t steps);
    Direction GetDirection() const { return m_Direction; }
    void SetDirection(Direction direction);
    RectTransform* HandleRect() const { return m_HandleRect.Get(); }
    void SetHandleRect(RectTransform* rect);
    ScrollEvent& OnValueChanged() { return m_OnValueChanged; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnEnable() override;
    void Fields(FieldVisitor& v) override;

    Ref<RectTransform> m_HandleRect;
    Direction m_Direction = Direction::LeftToRight;
    float m_Value = 0.0f;
    float m_Size = 0.2f;
    int32_t m_NumberOfSteps = 0;
    ScrollEvent m_OnValueChanged;

private:
    int Axis() const;
    bool Reversed() const;
    float Snap(float value) const;
    void Set(float value, bool notify);
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& eventData, const Camera* camera);
    bool MayDrag(const PointerEventData& eventData) const;
    Vector2 m_offset;
};
OUTPOST_ENUM_NAMES(Scrollbar::Direction, LeftToRight, RightToLeft, BottomToTop, TopToBottom)

}  // namespace engine::UI
