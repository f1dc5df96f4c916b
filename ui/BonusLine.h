#pragma once

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/Vector3.h"

class RVBonusData;

// One timed-bonus row of the HUD: the bonus icon and a gauge of the time left, whose
// background flashes when the bonus is about to end.
class BonusLine : public engine::Behaviour {
public:
    engine::Ref<engine::UI::RectTransform> m_BonusLineRectTransform;
    engine::Ref<engine::UI::RectTransform> m_IconTr;
    engine::Ref<engine::UI::Image> m_Icon;
    engine::Ref<engine::UI::Image> m_Fill;
    engine::Ref<engine::UI::Image> m_FillBackground;

    // Places and sizes the icon as the bonus asks and shows its sprite.
    void Init(RVBonusData* _Data);
    void SetFill(float _Fill);
    void SetColor(const engine::Color& _Color);
    engine::Color GetFillBackgroundColor() const;
    void SetScale(const engine::Vector3& _Scale);

    void Fields(engine::FieldVisitor& _Visitor) override;
};
