/*
 * Plays a list of sprites on an image: OnEnable shows the first one and works out the time per
 * frame, then Update adds up time and steps forward.
 */
#include "ui/UISpriteAnim.h"

#include "engine/Time.h"
#include "engine/TypeRegistration.h"

void UISpriteAnim::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_Image", m_Image);
    _Visitor.Field("m_Frames", m_Frames);
    _Visitor.Field("m_Duration", m_Duration);
    _Visitor.Field("m_Loop", m_Loop);
}

void UISpriteAnim::ShowFrame(int32_t _Index) {
    m_FrameIndex = _Index;
    if (engine::UI::Image* image = m_Image.Get()) {
        if (_Index >= 0 && _Index < static_cast<int32_t>(m_Frames.size())) image->SetSprite(m_Frames[static_cast<size_t>(_Index)].Get());
    }
}

void UISpriteAnim::OnEnable() {
    ShowFrame(0);
    m_FrameTime = 0.0f;
    // m_Duration covers the whole list: 0.5 over 5 frames gives 0.1 each. The empty case avoids a
    // division by zero.
    m_TimeByFrame = m_Frames.empty() ? 0.0f : m_Duration / static_cast<float>(m_Frames.size());
}

void UISpriteAnim::Update() {
    if (m_Frames.empty()) return;
    const int32_t last = static_cast<int32_t>(m_Frames.size()) - 1;
    // Moves at most one frame per Update, however long the delta. Without m_Loop the last frame
    // stays up.
    if (m_FrameTime > m_TimeByFrame) {
        if (m_FrameIndex < last) {
            ShowFrame(m_FrameIndex + 1);
            m_FrameTime = 0.0f;
        } else if (m_Loop) {
            ShowFrame(0);
            m_FrameTime = 0.0f;
        }
    }
    m_FrameTime += engine::Time::DeltaTime();
}

OUTPOST_REGISTER_COMPONENT(UISpriteAnim)
