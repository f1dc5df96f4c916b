#pragma once

#include <cstdint>

#include "engine/Behaviour.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "engine/Transform.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/Slider.h"
#include "engine/UI/Text.h"
#include "engine/Vector3.h"

// One sell row of the desk: the carried resource and the amount chosen with the slider, the
// money it pays, and the button that sells it.
class ShopLine : public engine::Behaviour {
public:
    // Designer-set.
    engine::Ref<engine::UI::Image> m_FromCurrencyIcon;
    engine::Ref<engine::UI::Text> m_FromCurrencyAmount;
    engine::Ref<engine::UI::Image> m_ToCurrencyIcon;
    engine::Ref<engine::UI::Text> m_ToCurrencyAmount;
    engine::Ref<engine::Transform> m_SellButtonTr;
    engine::Ref<engine::UI::Button> m_SellButton;
    engine::Ref<engine::UI::Slider> m_Slider;

    // Run time: the row's position in the desk's list.
    int32_t m_Index = -1;

    void Init(int32_t _Index, engine::Sprite* _FromIcon, engine::Sprite* _ToIcon);
    // Both amounts, written in full.
    void Refresh(int32_t _FromAmount, int32_t _ToAmount);
    engine::Vector3 GetSellButtonPos() const;
    // Moves the slider without reporting the change back to the bag.
    void SetSliderValue(float _Value);

    void OnSellButtonClicked();
    void OnSliderChanged(float _Value);

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    uint64_t m_Click = 0;
    uint64_t m_Slide = 0;
};
