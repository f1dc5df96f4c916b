/*
 * Turns a value from 0 to 1 into the place of a handle on its track, and pointer input back into a
 * value. The track is the handle's parent rectangle. A press beside the handle steps the value,
 * and a drag works it out from the pointer; both end in Set, which snaps, moves the handle's
 * anchors and then notifies. OnBeginDrag has to come before OnDrag, as it stores the grip offset
 * that UpdateDrag subtracts.
 */
#include "engine/UI/Scrollbar.h"

#include "engine/GameObject.h"
#include "engine/Mathf.h"
#include "engine/TypeRegistration.h"
#include "engine/UI/PointerEventData.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/RectTransformUtility.h"

namespace engine::UI {

int Scrollbar::Axis() const {
    return (m_Direction == Direction::LeftToRight || m_Direction == Direction::RightToLeft) ? 0 : 1;
}

bool Scrollbar::Reversed() const {
    return m_Direction == Direction::RightToLeft || m_Direction == Direction::TopToBottom;
}

float Scrollbar::Snap(float value) const {
    float v = Mathf::Clamp01(value);
    // With 5 steps, 0.6 becomes round(2.4) / 4 = 0.5. A count of 0 or 1 leaves the value
    // continuous, which also avoids dividing by zero.
    if (m_NumberOfSteps > 1) v = Mathf::Round(v * static_cast<float>(m_NumberOfSteps - 1)) / static_cast<float>(m_NumberOfSteps - 1);
    return v;
}

float Scrollbar::Value() const { return Snap(m_Value); }
void Scrollbar::SetValue(float value) { Set(value, true); }
void Scrollbar::SetValueWithoutNotify(float value) { Set(value, false); }

void Scrollbar::SetSize(float size) {
    m_Size = Mathf::Clamp01(size);
    UpdateVisuals();
}

void Scrollbar::SetNumberOfSteps(int32_t steps) {
    m_NumberOfSteps = steps < 0 ? 0 : steps;
    // The new steps can move the current value, and listeners are told if they do.
    Set(m_Value, true);
}

void Scrollbar::SetDirection(Direction direction) {
    m_Direction = direction;
    UpdateVisuals();
}

void Scrollbar::SetHandleRect(RectTransform* rect) {
    m_HandleRect = rect;
    UpdateVisuals();
}

void Scrollbar::Set(float value, bool notify) {
    float before = m_Value;
    m_Value = Snap(value);
    UpdateVisuals();
    // Compared after snapping, so dragging within one step stays silent. The handle is already in
    // place when listeners run.
    if (notify && before != m_Value) m_OnValueChanged.Invoke(m_Value);
}

void Scrollbar::OnEnable() {
    Selectable::OnEnable();
    // Assigned directly, so enabling does not notify.
    m_Value = Snap(m_Value);
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = m_HandleRect.Get();
    if (!handle) return;
    const int axis = Axis();
    // The handle takes up m_Size of the track and the value moves it through the rest. Value 0.25
    // and size 0.2 give anchors 0.2 and 0.4, or 0.6 and 0.8 when reversed. The other axis keeps 0
    // to 1, the full width of the track.
    const float movement = Value() * (1.0f - m_Size);
    Vector2 min = Vector2::Zero();
    Vector2 max = Vector2::One();
    if (Reversed()) {
        min[axis] = 1.0f - movement - m_Size;
        max[axis] = 1.0f - movement;
    } else {
        min[axis] = movement;
        max[axis] = movement + m_Size;
    }
    handle->SetAnchorMin(min);
    handle->SetAnchorMax(max);
}

bool Scrollbar::MayDrag(const PointerEventData& eventData) const {
    return IsActiveAndEnabled() && IsInteractable() && eventData.button == InputButton::Left;
}

void Scrollbar::UpdateDrag(const PointerEventData& eventData, const Camera* camera) {
    RectTransform* handle = m_HandleRect.Get();
    RectTransform* track = handle ? handle->ParentRect() : nullptr;
    if (!track) return;
    const int axis = Axis();
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(track, eventData.position, camera, local)) return;
    engine::Rect trackRect = track->GetRect();
    // Where the handle's anchored span would start for the pointer to hold it at the offset.
    Vector2 centre = local - m_offset - trackRect.Position();
    // Size less size delta is the span between the anchors; half of it leads from the centre to
    // its start.
    Vector2 corner = centre - (handle->GetRect().Size() - handle->SizeDelta()) * 0.5f;
    float remaining = trackRect.Size()[axis] * (1.0f - m_Size);
    // A handle as long as the track has nowhere to go.
    if (remaining <= 0.0f) return;
    // On a track of 200 with size 0.2, 160 remain. A pointer at 60 with no offset puts the start
    // at 40, so v is 0.25, or 0.75 reversed. Snap clamps a pointer beyond the ends.
    float v = corner[axis] / remaining;
    SetValue(Reversed() ? 1.0f - v : v);
}

void Scrollbar::OnPointerDown(PointerEventData& eventData) {
    if (!MayDrag(eventData)) return;
    Selectable::OnPointerDown(eventData);
    RectTransform* handle = m_HandleRect.Get();
    if (!handle) return;
    const Camera* camera = eventData.PressEventCamera();
    // A press on the handle leaves the value alone, so a drag can begin from there.
    if (RectTransformUtility::RectangleContainsScreenPoint(handle, eventData.position, camera)) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(handle, eventData.position, camera, local)) return;
    const int axis = Axis();
    // Local space starts at the handle's pivot, so the sign tells which side was pressed. Reversed
    // directions grow the other way.
    float side = local[axis] < 0.0f ? -1.0f : 1.0f;
    if (Reversed()) side = -side;
    SetValue(Value() + side * (m_Size > 0.0f ? m_Size : 0.1f));
}

void Scrollbar::OnBeginDrag(PointerEventData& eventData) {
    if (!MayDrag(eventData)) return;
    // Stays zero when the press was off the handle, which then centres on the pointer.
    m_offset = Vector2::Zero();
    RectTransform* handle = m_HandleRect.Get();
    const Camera* camera = eventData.PressEventCamera();
    Vector2 local;
    // Uses the press position, since the pointer may have moved on before the drag began.
    if (handle && RectTransformUtility::RectangleContainsScreenPoint(handle, eventData.pressPosition, camera) &&
        RectTransformUtility::ScreenPointToLocalPointInRectangle(handle, eventData.pressPosition, camera, local))
        m_offset = local - handle->GetRect().Center();
}

void Scrollbar::OnDrag(PointerEventData& eventData) {
    if (!MayDrag(eventData)) return;
    UpdateDrag(eventData, eventData.PressEventCamera());
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

void Scrollbar::Fields(FieldVisitor& v) {
    Selectable::Fields(v);
    v.Field("m_HandleRect", m_HandleRect);
    v.Field("m_Direction", m_Direction);
    v.Field("m_Value", m_Value);
    v.Field("m_Size", m_Size);
    v.Field("m_NumberOfSteps", m_NumberOfSteps);
    v.Field("m_OnValueChanged", m_OnValueChanged);
}

}  // namespace engine::UI

OUTPOST_REGISTER_COMPONENT(engine::UI::Scrollbar)
