#pragma once

#include <string>

#include "engine/AnimationCurve.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Sprite.h"
#include "engine/Template.h"
#include "engine/UI/RectTransform.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "ui/CurrencyLine.h"
#include "ui/Views/View.h"

class MainCamera;

// The layer on which a gained reward flies as a small resource line, from where it was
// earned to the top-right corner of the HUD. Several lines may fly at once.
class BonusFeedbacksView : public View<BonusFeedbacksView> {
public:
    engine::Ref<engine::UI::RectTransform> m_BonusContainerTr;
    engine::TemplateRef<CurrencyLine> m_BonusCurrencyLine;
    engine::Vector2 m_CornerOffset{80.0f, 60.0f};
    float m_BonusDuration = 0.8f;
    engine::AnimationCurve m_BonusMoveCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    float m_BonusScaleFactor = 1.4f;
    engine::AnimationCurve m_BonusScaleCurve;

    // Flies one line with that icon and text from `_FromPos`: a world point converted by the
    // main camera when `_WorldPos`, otherwise a screen point.
    void PlayBonusAnim(engine::Sprite* _Icon, const std::string& _ValueStr, bool _WorldPos, engine::Vector3 _FromPos);
    int32_t FlyingCount() const { return m_Flying; }

    void Awake() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    engine::Routine Fly(engine::Ref<CurrencyLine> _Line, engine::Vector3 _From, engine::Vector3 _To);

    engine::Ref<MainCamera> m_MainCamera;
    int32_t m_Flying = 0;
};
