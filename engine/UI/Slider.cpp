/*
 * Keeps a number within two bounds and mirrors it in the anchors of a fill and a handle. Code and
 * pointer meet in Set(), which clamps, stores, redraws and then raises the event; a drag gets
 * there by turning the screen position into a fraction of the track and passing it to
 * SetNormalizedValue(). The press handler must run before a drag, because it sets the grab offset
 * that the drag subtracts.
 */
#include "engine/UI/Slider.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Mathf.h"
#include "engine/TypeRegistration.h"
#include "engine/UI/Image.h"
#include "engine/UI/PointerEventData.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/RectTransformUtility.h"

namespace engine::UI {

int Slider::Axis() const {
    return (m_Direction == Direction::LeftToRight || m_Direction == Direction::RightToLeft) ? 0 : 1;
}

bool Slider::Reversed() const {
    return m_Direction == Direction::RightToLeft || m_Direction == Direction::TopToBottom;
}

// The bounds are sorted first, so a minimum above the maximum still gives a valid range: with 10
// and 0, a value of 12 becomes 10.
float Slider::ClampValue(float value) const {
    float v = Mathf::Clamp(value, Mathf::Min(m_MinValue, m_MaxValue), Mathf::Max(m_MinValue, m_MaxValue));
    if (m_WholeNumbers) v = Mathf::Round(v);
    return v;
}

float Slider::Value() const { return ClampValue(m_Value); }
void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

float Slider::NormalizedValue() const {
    // Equal bounds leave no span to divide by, so the position is taken as the start of the track.
    if (Mathf::Approximately(m_MinValue, m_MaxValue)) return 0.0f;
    return Mathf::InverseLerp(m_MinValue, m_MaxValue, Value());
}

void Slider::SetNormalizedValue(float value) { SetValue(Mathf::Lerp(m_MinValue, m_MaxValue, value)); }

// Passing the stored value through Set() again fits it to the new bound and tells listeners if it
// moved: raising the minimum to 5 turns a value of 2 into 5.
void Slider::SetMinValue(float value) {
    m_MinValue = value;
    Set(m_Value, true);
}

void Slider::SetMaxValue(float value) {
    m_MaxValue = value;
    Set(m_Value, true);
}

void Slider::SetWholeNumbers(bool value) {
    m_WholeNumbers = value;
    Set(m_Value, true);
}

void Slider::SetDirection(Direction direction) {
    m_Direction = direction;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rect) {
    m_FillRect = rect;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
    m_HandleRect = rect;
    UpdateVisuals();
}

void Slider::Set(float value, bool notify) {
    float before = m_Value;
    float clamped = ClampValue(value);
    m_Value = clamped;
    // Redrawn even when the value is the same, since a changed bound moves the handle too. It also
    // comes before the event, so listeners see the slider already in its new state.
    UpdateVisuals();
    if (notify && before != clamped) m_OnValueChanged.Invoke(clamped);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Fits a value that was written straight to the field, without raising the event.
    m_Value = ClampValue(m_Value);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const int axis = Axis();
    const float n = NormalizedValue();
    if (RectTransform* fill = m_FillRect.Get()) {
        Vector2 min = Vector2::Zero();
        Vector2 max = Vector2::One();
        auto* image = fill->GetGameObject()->GetComponent<Image>();
        // A filled image shows the amount itself, so its anchors stay stretched over the whole
        // parent. Other fills are resized by their anchors: at n = 0.25 they span 0 to 0.25, or
        // 0.75 to 1 when reversed.
        if (image && image->GetType() == Image::Type::Filled) {
            image->SetFillAmount(n);
        } else if (Reversed()) {
            min[axis] = 1.0f - n;
        } else {
            max[axis] = n;
        }
        fill->SetAnchorMin(min);
        fill->SetAnchorMax(max);
    }
    if (RectTransform* handle = m_HandleRect.Get()) {
        Vector2 min = Vector2::Zero();
        Vector2 max = Vector2::One();
        // Both anchors meet at one point along the axis and stay stretched across the other one.
        min[axis] = max[axis] = Reversed() ? 1.0f - n : n;
        handle->SetAnchorMin(min);
        handle->SetAnchorMax(max);
    }
}

bool Slider::MayDrag(const PointerEventData& eventData) const {
    return IsActiveAndEnabled() && IsInteractable() && eventData.button == InputButton::Left;
}

void Slider::UpdateDrag(const PointerEventData& eventData, const Camera* camera) {
    // The track is the parent of the handle, or of the fill when there is no handle, because
    // anchors are fractions of the parent's rectangle.
    RectTransform* area = nullptr;
    if (RectTransform* handle = m_HandleRect.Get()) area = handle->ParentRect();
    if (!area) {
        if (RectTransform* fill = m_FillRect.Get()) area = fill->ParentRect();
    }
    if (!area) return;
    const int axis = Axis();
    engine::Rect rect = area->GetRect();
    if (rect.Size()[axis] <= 0.0f) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(area, eventData.position, camera, local)) return;
    local -= rect.Position();
    // For a track 200 wide starting at x = -100, a local x of -50 becomes 50 and gives 0.25, or
    // 0.75 when reversed. Positions past the ends are held to 0 or 1.
    float v = Mathf::Clamp01((local - m_offset)[axis] / rect.Size()[axis]);
    SetNormalizedValue(Reversed() ? 1.0f - v : v);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    if (!MayDrag(eventData)) return;
    Selectable::OnPointerDown(eventData);
    // Reset on each press, so an offset from an earlier grab does not shift a press on the bare
    // track, which moves the value at once.
    m_offset = Vector2::Zero();
    RectTransform* handle = m_HandleRect.Get();
    const Camera* camera = eventData.PressEventCamera();
    if (handle && RectTransformUtility::RectangleContainsScreenPoint(handle, eventData.position, camera)) {
        Vector2 local;
        if (RectTransformUtility::ScreenPointToLocalPointInRectangle(handle, eventData.position, camera, local))
            m_offset = local;  // grabbing the handle does not make it jump
    } else {
        UpdateDrag(eventData, camera);
    }
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (!MayDrag(eventData)) return;
    UpdateDrag(eventData, eventData.PressEventCamera());
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

void Slider::Fields(FieldVisitor& v) {
    Selectable::Fields(v);
    v.Field("m_FillRect", m_FillRect);
    v.Field("m_HandleRect", m_HandleRect);
    v.Field("m_Direction", m_Direction);
    v.Field("m_MinValue", m_MinValue);
    v.Field("m_MaxValue", m_MaxValue);
    v.Field("m_WholeNumbers", m_WholeNumbers);
    v.Field("m_Value", m_Value);
    v.Field("m_OnValueChanged", m_OnValueChanged);
}

}  // namespace engine::UI

OUTPOST_REGISTER_COMPONENT(engine::UI::Slider)
