#pragma once

#include <string>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Color.h"
#include "engine/Ref.h"
#include "engine/rendering/MeshRenderer.h"
#include "gameplay/world/Transformation.h"

// Brings named colours of the renderers' own materials to set values.
class Transformation_Color : public Transformation {
public:
    struct ColorSet {
        std::string m_ColorName;
        engine::Color m_ToColor = engine::Color::White();
        // Filled at run time: the colour each renderer had, in renderer order, at each play.
        std::vector<engine::Color> m_FromColors;

        void AddFromColors(const engine::Color& _Color) { m_FromColors.push_back(_Color); }
        engine::Color GetFromColor(int32_t _Index) const;
        void Fields(engine::FieldVisitor& _Visitor) {
            _Visitor.Field("m_ColorName", m_ColorName);
            _Visitor.Field("m_ToColor", m_ToColor);
        }
    };

    std::vector<engine::Ref<engine::MeshRenderer>> m_Renderers;
    std::vector<ColorSet> m_ColorSets;
    float m_AnimDuration = 1.0f;
    engine::AnimationCurve m_AnimCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);

    // Each play first records the renderers' current colours. Immediate: the target colours.
    // Animated: a curve animation from the colours recorded at the first play.
    void Play(bool _Immediate) override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    struct Animation;
};
