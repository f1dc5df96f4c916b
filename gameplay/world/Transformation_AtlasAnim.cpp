/*
 * Plays a texture atlas on one renderer by moving the main texture's tiling and offset from cell
 * to cell. Play either jumps to the last cell or starts the Animate coroutine, and both go through
 * ShowFrame, which skips a null renderer or an index past the end.
 */
#include "gameplay/world/Transformation_AtlasAnim.h"

#include "engine/TypeRegistration.h"

void Transformation_AtlasAnim::Fields(engine::FieldVisitor& _Visitor) {
    Transformation::Fields(_Visitor);
    _Visitor.Field("m_Renderer", m_Renderer);
    _Visitor.Field("m_Frames", m_Frames);
    _Visitor.Field("m_Duration", m_Duration);
}

void Transformation_AtlasAnim::Play(bool _Immediate) {
    if (m_Frames.empty()) return;  // an atlas needs at least one cell
    if (_Immediate) {
        ShowFrame(m_Frames.size() - 1);
    } else {
        StartRoutine(Animate());
    }
}

void Transformation_AtlasAnim::ShowFrame(size_t _Index) {
    engine::Renderer* renderer = m_Renderer.Get();
    if (!renderer || _Index >= m_Frames.size()) return;
    engine::Material* material = renderer->GetMaterial();
    material->SetTextureScale("_MainTex", m_Frames[_Index].m_Tiling);
    material->SetMainTextureOffset(m_Frames[_Index].m_Offset);
}

engine::Routine Transformation_AtlasAnim::Animate() {
    const size_t count = m_Frames.size();
    // Play returns early on an empty list, so the divisor is at least 1; 4 cells over 1 s give
    // 0.25 s each.
    const float frameDuration = m_Duration / static_cast<float>(count);
    for (size_t i = 0; i < count; ++i) {
        ShowFrame(i);
        co_await engine::WaitForSeconds(frameDuration);
    }
}

OUTPOST_REGISTER_COMPONENT(Transformation_AtlasAnim)
