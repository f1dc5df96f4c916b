#pragma once

#include <vector>

#include "engine/Ref.h"
#include "engine/Vector2.h"
#include "engine/rendering/Renderer.h"
#include "gameplay/world/Transformation.h"

// Steps the main texture of a renderer's material through the cells of an atlas.
class Transformation_AtlasAnim : public Transformation {
public:
    // One cell of the atlas.
    struct Frame {
        engine::Vector2 m_Tiling;
        engine::Vector2 m_Offset;
        void Fields(engine::FieldVisitor& _Visitor) {
            _Visitor.Field("m_Tiling", m_Tiling);
            _Visitor.Field("m_Offset", m_Offset);
        }
    };

    engine::Ref<engine::Renderer> m_Renderer;
    std::vector<Frame> m_Frames;
    float m_Duration = 1.0f;

    // Immediate: the last cell. Animated: every cell in turn, each for duration / count of
    // game time, staying on the last.
    void Play(bool _Immediate) override;
    void Stop() override { StopAllRoutines(); }
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    void ShowFrame(size_t _Index);
    engine::Routine Animate();
};
